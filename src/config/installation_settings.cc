#include "config/installation_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/files.h"
#include "util/text.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

const char* const kSystemFile = "/etc/quizmill/settings.conf";

bool isPrintableAscii(const std::string& value) {
  if (value.empty()) return false;
  for (char c : value)
    if (c < 0x21 || c > 0x7E) return false;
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
  std::string content = text;
  dropUtf8ByteOrderMark(content);
  std::vector<std::string> lines;
  splitByChar(lines, content, '\n');
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = line;
    ltrim(trimmed);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    size_t eq = trimmed.find('=');
    if (eq == std::string::npos) {
      why = "a line without \"=\"";
      return std::nullopt;
    }
    std::string key = trimmed.substr(0, eq);
    rtrim(key);
    std::string value = trimmed.substr(eq + 1);
    ltrim(value);
    rtrim(value);
    if (key == "defaultPassword")
      settings.defaultPassword = value;
    else if (key == "passwordSalt")
      settings.passwordSalt = value;
    else if (key == "independentMarker")
      settings.independentMarker = value;
  }
  if (!isPrintableAscii(settings.defaultPassword)) {
    why = "defaultPassword is missing or not printable ASCII";
    return std::nullopt;
  }
  if (!isPrintableAscii(settings.passwordSalt)) {
    why = "passwordSalt is missing or not printable ASCII";
    return std::nullopt;
  }
  if (!isLowerHex64(settings.independentMarker)) {
    why = "independentMarker is not 64 lower-case hexadecimal digits";
    return std::nullopt;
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
  const std::string path = installationSettingsFile();
  if (path.empty()) {
    problem = "Installation settings: the program's own folder is unknown, so no settings file was found.";
    return std::nullopt;
  }
  const std::string named = "Installation settings: \"" + path + "\" ";
  std::string text;
  const FileCheck check = readFileChecked(path, text);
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
  }
  std::string why;
  std::optional<InstallationSettings> settings = parseInstallationSettings(text, why);
  if (!settings) problem = named + "is not valid (" + why + ").";
  return settings;
}

}  // namespace qm
