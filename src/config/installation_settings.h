// The installation's shared secrets: the default password, the password salt
// and the marker of password-independent files.
//
// Every installation that exchanges files holds the same three values, so they
// are settings of the installation, never text in the program. One file
// applies: the one named by QUIZMILL_SETTINGS, else
// /etc/quizmill/settings.conf when anything is there, else the default file
// shipped beside the program (share/quizmill/ next to bin/). A file that
// applies but cannot be used is never replaced by the next one: the program
// must not encipher with values other than the school's. Only a file of
// root's or of the user's own that no other user may write is used, and none
// larger than kMaxInstallationSettingsBytes. The values are never printed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace qm {

/// Far more than any real settings file (a few hundred bytes).
inline constexpr size_t kMaxInstallationSettingsBytes = 64 * 1024;

struct InstallationSettings {
  std::string defaultPassword;
  std::string passwordSalt;
  std::string independentMarker;
};

/// Parses "key=value" lines ("#" starts a comment line; a UTF-8 byte-order
/// mark, blanks around keys and values and a trailing "\r" are ignored).
/// Returns the settings when each of the three keys is given once, no other
/// key is given, and every value is well formed (the two passwords printable
/// ASCII, blanks inside included; the marker 64 lower-case hexadecimal
/// digits); else nothing and in `why` what is wrong (UTF-16 text is named as
/// such), with its line but never a value, its control characters escaped.
std::optional<InstallationSettings> parseInstallationSettings(const std::string& text, std::string& why);

/// The settings file that applies (see above); empty when the program cannot
/// tell where its own files lie.
std::string installationSettingsFile();

/// The settings, or nothing and in `problem` one line naming the file that
/// applies and why it cannot be used (the system's error text when it cannot
/// be read; whose it is, or its mode, when it is not trusted), control
/// characters escaped. QUIZMILL_SETTINGS set but empty names no file: that
/// is a problem too, never a reason to take the next file.
std::optional<InstallationSettings> loadInstallationSettings(std::string& problem);

}  // namespace qm
