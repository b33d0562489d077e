// The texts the program derives from a password with the installation's salt,
// and how a password is shown on screen.
//
// All of them read passwordSalt from examFiles(), so they belong to the main
// thread like the settings they read.
#pragma once

#include <string>

namespace qm {

/// sha256Hex of passwordSalt followed by the password: 64 hexadecimal digits
/// whose first 32 characters, as ASCII bytes, are the AES-256 key.
std::string derivedKeyText(const std::string& password);

/// The first 32 digits of derivedKeyText: used directly as key text, it opens
/// whatever the password enciphers, so it serves as a password of its own.
std::string startHash(const std::string& password);

/// sha256Hex of passwordSalt, "report" and the password: the password of the
/// enciphered reports of an exam run under that password.
std::string reportPasswordFor(const std::string& password);

/// A short name of the installation settings in use: the first 8 of the
/// hexadecimal digits of SHA-256 over a text made for this use alone of the
/// three values. Two machines show the same name when they hold the same
/// values, and the name tells nothing of them.
std::string settingsFingerprint();

/// The password with every character (UTF-8 sequence) shown as "*".
std::string maskedPassword(const std::string& password);

}  // namespace qm
