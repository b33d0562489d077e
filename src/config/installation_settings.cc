#include "config/installation_settings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "util/files.h"
#include "util/text.h"

namespace qm {

namespace {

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

}  // namespace

std::optional<InstallationSettings> parseInstallationSettings(const std::string& text, std::string& why) {
  InstallationSettings settings;
  std::vector<std::string> lines;
  splitByChar(lines, text, '\n');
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

std::vector<std::string> installationSettingsCandidates() {
  std::vector<std::string> candidates;
  if (const char* named = std::getenv("QUIZMILL_SETTINGS"); named && *named) candidates.emplace_back(named);
  candidates.emplace_back("/etc/quizmill/settings.conf");
  if (std::string folder = executableFolder(); !folder.empty())
    candidates.push_back(folder + "/../share/quizmill/settings.conf");
  return candidates;
}

InstallationSettings loadInstallationSettings() {
  const std::vector<std::string> candidates = installationSettingsCandidates();
  for (size_t i = 0; i < candidates.size(); ++i) {
    const std::string& path = candidates[i];
    // The system-wide file is optional; the others were asked for.
    const bool optional = path == "/etc/quizmill/settings.conf";
    if (!fileExists(path)) {
      if (!optional) std::printf("Installation settings: \"%s\" was not found.\n", path.c_str());
      continue;
    }
    if (!isRegularFile(path)) {
      std::printf("Installation settings: \"%s\" is not a file.\n", path.c_str());
      continue;
    }
    std::string why;
    if (auto settings = parseInstallationSettings(readFileToString(path), why)) return *settings;
    std::printf("Installation settings: \"%s\" is not valid (%s).\n", path.c_str(), why.c_str());
  }
  std::printf("Installation settings: none could be read; enciphered files cannot be opened.\n");
  return {};
}

}  // namespace qm
