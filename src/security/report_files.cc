#include "security/report_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/settings.h"
#include "security/enciphered_files.h"
#include "util/files.h"
#include "util/time_format.h"

namespace qm {

namespace {

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);  // a graphical run's output may be a pipe
}

std::string environmentFolder(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Said once per move, so the student or the examiner can act before the end.
std::string reportFolderMovedMessage(const std::string& failedPath, const std::string& folder) {
  return "The report couldn't be saved as \"" + failedPath + "\", so the reports now go to the \"" + folder +
         "\" folder...\n";
}

void nameIfEmpty(std::string& path) {
  if (path.empty()) path = examFiles().currentFile + "." + formatNow("%Y%m%d-%H%M%S") + ".report";
}

// Writes the asked forms at `path`, the twin even when the plain copy failed;
// the first file that failed, or empty.
std::string writeForms(const std::string& path, const std::string& text, bool plain) {
  std::string failed;
  if (plain && !replaceFileContents(path, text)) failed = path;
  if (!writeEncryptedFile(path, examFiles().reportPassword, text, true) && failed.empty()) failed = path + ".qm";
  return failed;
}

bool writeReportFiles(std::string& path, const std::string& text, bool plain) {
  ReportPlace& place = reportPlace();
  // Where the reports go now, then the fallbacks after it; a folder that
  // failed before is not tried again.
  std::vector<std::string> folders{place.folder};
  const std::vector<std::string> fallbacks = reportFallbackFolders();
  const auto current = std::find(fallbacks.begin(), fallbacks.end(), place.folder);
  for (auto it = current == fallbacks.end() ? fallbacks.begin() : current + 1; it != fallbacks.end(); ++it)
    if (std::find(folders.begin(), folders.end(), *it) == folders.end()) folders.push_back(*it);

  const std::string beside = path;
  std::string firstFailure;
  for (const std::string& folder : folders) {
    const std::string target =
        folder.empty() ? beside : (std::filesystem::path(folder) / std::filesystem::path(beside).filename()).string();
    const std::string failed = writeForms(target, text, plain);
    if (failed.empty()) {
      if (folder != place.folder) {
        place.folder = folder;
        place.movedNotice = reportFolderMovedMessage(firstFailure, folder);
        print(place.movedNotice);
      }
      path = target;
      return true;
    }
    if (firstFailure.empty()) {
      firstFailure = failed;
      path = target;
    }
  }
  return false;
}

}  // namespace

ReportPlace& reportPlace() {
  static ReportPlace place;
  return place;
}

std::vector<std::string> reportFallbackFolders() {
  std::vector<std::string> folders;
  const std::string home = environmentFolder("HOME");
  if (!home.empty()) folders.push_back(home);
  const std::string temporary = environmentFolder("TMPDIR");
  folders.push_back(temporary.empty() ? "/tmp" : temporary);
  return folders;
}

bool saveReport(std::string& path, const std::string& text, bool plain) {
  const ExamFileStrings& files = examFiles();
  if (files.currentPassword.empty() || files.currentPassword == files.defaultPassword) plain = true;
  nameIfEmpty(path);
  return writeReportFiles(path, text, plain);
}

bool saveEncipheredReport(std::string& path, const std::string& text) {
  nameIfEmpty(path);
  return writeReportFiles(path, text, false);
}

bool saveFinalReport(const std::string& text) {
  std::string path;
  const bool saved = saveReport(path, text, true);
  if (saved)
    print("Report saved as \"" + path + "\" and the encrypted as \"" + path + ".qm\"...\n\n");
  else
    print(reportNotSavedMessage(path));
  reportPlace().finalReportSaved = saved;
  return saved;
}

std::string reportNotSavedMessage(const std::string& path) {
  return "The report couldn't be saved as \"" + path + "\" or \"" + path + ".qm\"...\n";
}

}  // namespace qm
