#include "config/installation_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/control_characters.h"
#include "util/file_owner.h"
#include "util/files.h"
#include "util/text.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

const char* const kSystemFile = "/etc/quizmill/settings.conf";

// Blanks inside are harmless: every value only ever goes through SHA-256.
bool isPrintableAscii(const std::string& value) {
  for (char c : value)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

bool isLowerHex64(const std::string& value) {
  if (value.size() != 64) return false;
  for (char c : value)
    if (!isAsciiDigit(c) && !(c >= 'a' && c <= 'f')) return false;
  return true;
}

std::string executableFolder() {
  char path[4096];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// Anything at the path, a dangling link or a file this user may not even see
// included; only "no such file" is absence.
bool present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

std::optional<InstallationSettings> parseInstallationSettings(const std::string& text, std::string& why) {
  InstallationSettings settings;
  struct Entry {
    const char* key;
    std::string InstallationSettings::*value;
    size_t line = 0;  // where it was given; 0: not given
  } entries[] = {{"defaultPassword", &InstallationSettings::defaultPassword},
                 {"passwordSalt", &InstallationSettings::passwordSalt},
                 {"independentMarker", &InstallationSettings::independentMarker}};
  // Its key names would read as bytes of nothing the program knows.
  if (isUtf16Text(text)) {
    why = "it is UTF-16 text: save it as UTF-8";
    return std::nullopt;
  }
  std::string content = text;
  dropUtf8ByteOrderMark(content);
  std::vector<std::string> lines;
  splitByChar(lines, content, '\n');
  for (size_t number = 1; number <= lines.size(); ++number) {
    std::string line = lines[number - 1];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ltrim(line);
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      why = "a line without \"=\" on line " + std::to_string(number);
      return std::nullopt;
    }
    std::string key = line.substr(0, eq);
    rtrim(key);
    Entry* entry = std::find_if(std::begin(entries), std::end(entries), [&](const Entry& e) { return key == e.key; });
    // A misspelt key would leave its value unused without a word; one given
    // twice would hide which of the two counts.
    if (entry == std::end(entries)) {
      why = "unknown key \"" + escapeControlCharacters(key) + "\" on line " + std::to_string(number);
      return std::nullopt;
    }
    if (entry->line != 0) {
      why = key + " given twice, on lines " + std::to_string(entry->line) + " and " + std::to_string(number);
      return std::nullopt;
    }
    entry->line = number;
    std::string value = line.substr(eq + 1);
    ltrim(value);
    rtrim(value);
    settings.*entry->value = value;
  }
  // The values themselves are secrets: what is wrong is said without them.
  for (const Entry& entry : entries) {
    const std::string& value = settings.*entry.value;
    const std::string named = std::string(entry.key) + " on line " + std::to_string(entry.line);
    why.clear();
    if (entry.line == 0)
      why = std::string(entry.key) + " is missing";
    else if (value.empty())
      why = named + " is empty";
    else if (entry.value == &InstallationSettings::independentMarker && !isLowerHex64(value))
      why = named + " is not 64 lower-case hexadecimal digits";
    else if (!isPrintableAscii(value))
      why = named + " holds a character that is not printable ASCII";
    if (!why.empty()) return std::nullopt;
  }
  return settings;
}

std::string installationSettingsFile() {
  if (const char* named = std::getenv("QUIZMILL_SETTINGS"); named && *named) return named;
  if (present(kSystemFile)) return kSystemFile;
  const std::string folder = executableFolder();
  return folder.empty() ? std::string() : folder + "/../share/quizmill/settings.conf";
}

std::optional<InstallationSettings> loadInstallationSettings(std::string& problem) {
  // What a script writes as QUIZMILL_SETTINGS=$UNSET: it names no file, and
  // the next file must not take the school's place.
  if (const char* named = std::getenv("QUIZMILL_SETTINGS"); named && !*named) {
    problem = "Installation settings: QUIZMILL_SETTINGS is set but names no file.";
    return std::nullopt;
  }
  const std::string path = installationSettingsFile();
  if (path.empty()) {
    problem = "Installation settings: the program's own folder is unknown, so no settings file was found.";
    return std::nullopt;
  }
  const std::string named = "Installation settings: \"" + escapeControlCharacters(path) + "\" ";
  std::string text;
  // Whoever may write the file decides every other account's keys: only a
  // file of root's or of the user's own, that no one else may write, is
  // trusted, and nothing is read of one that is not, nor of one larger than
  // any real settings file (a sparse file costs its maker no disk).
  FileDemands demands;
  demands.ownedByUserOrRoot = true;
  demands.notWritableByOthers = true;
  demands.maxBytes = kMaxInstallationSettingsBytes;
  const FileCheck check = readFileChecked(path, text, demands);
  switch (check.state) {
    case FileCheck::State::kRead:
      break;
    case FileCheck::State::kNotRegular:
      problem = named + "is not a file.";
      return std::nullopt;
    case FileCheck::State::kMissing:
    case FileCheck::State::kUnreadable:
      problem = named + "cannot be read (" + std::strerror(check.error) + ").";
      return std::nullopt;
    case FileCheck::State::kOtherOwner:
      problem = named + "is refused, as it belongs to another user (" + escapeControlCharacters(userName(check.owner)) +
                ").";
      return std::nullopt;
    case FileCheck::State::kWritableByOthers: {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(check.mode));
      problem = named + "is refused, as other users may write it (mode " + mode + ").";
      return std::nullopt;
    }
    case FileCheck::State::kTooLarge:
      problem = named + "is refused, as it is larger than " + std::to_string(kMaxInstallationSettingsBytes / 1024) +
                " KiB.";
      return std::nullopt;
  }
  std::string why;
  std::optional<InstallationSettings> settings = parseInstallationSettings(text, why);
  if (!settings) problem = named + "is not valid (" + why + ").";
  return settings;
}

}  // namespace qm
