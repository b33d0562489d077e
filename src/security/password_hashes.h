// The texts the program derives from a password with the installation's salt,
// and how a password is shown on screen.
//
// They take the salt (and the other installation values) from the keys they
// are given; nothing here reads a process-wide value.
#pragma once

#include <string>

#include "config/exam_keys.h"

namespace qm {

/// sha256Hex of passwordSalt followed by the password: 64 hexadecimal digits
/// whose first 32 characters, as ASCII bytes, are the AES-256 key.
std::string derivedKeyText(const ExamKeys& keys, const std::string& password);

/// The first 32 digits of derivedKeyText: used directly as key text, it opens
/// whatever the password enciphers, so it serves as a password of its own.
std::string startHash(const ExamKeys& keys, const std::string& password);

/// sha256Hex of passwordSalt, "report" and the password: the password of the
/// enciphered reports of an exam run under that password.
std::string reportPasswordFor(const ExamKeys& keys, const std::string& password);

/// A short name of the installation settings in use: the first 8 of the
/// hexadecimal digits of SHA-256 over a text made for this use alone of the
/// three installation values of `keys`. Two machines show the same name when they hold the same
/// values, and the name tells nothing of them.
std::string settingsFingerprint(const ExamKeys& keys);

/// The password with every character (UTF-8 sequence) shown as "*".
std::string maskedPassword(const std::string& password);

}  // namespace qm
