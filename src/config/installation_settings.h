// The installation's shared secrets: the default password, the password salt
// and the marker of password-independent files.
//
// Every installation that exchanges files holds the same three values, so they
// are settings of the installation, never text in the program. They are read
// from the file named by QUIZMILL_SETTINGS, else /etc/quizmill/settings.conf,
// else the default file shipped beside the program (share/quizmill/ next to
// bin/). The values are never printed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qm {

struct InstallationSettings {
  std::string defaultPassword;
  std::string passwordSalt;
  std::string independentMarker;
};

/// Parses "key=value" lines ("#" starts a comment line; blanks around keys
/// and a trailing "\r" are ignored). Returns the settings when all three
/// values are present and well formed, else nothing and a reason in `why`.
std::optional<InstallationSettings> parseInstallationSettings(const std::string& text, std::string& why);

/// The files looked at, in order of preference.
std::vector<std::string> installationSettingsCandidates();

/// Reads the first candidate that exists. A candidate that is named but
/// missing, unreadable or invalid gets one message naming it and the next one
/// is tried; when none is usable the values stay empty.
InstallationSettings loadInstallationSettings();

}  // namespace qm
