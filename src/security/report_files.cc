#include "security/report_files.h"

#include "app/settings.h"
#include "security/enciphered_files.h"
#include "util/files.h"
#include "util/time_format.h"

namespace qm {

bool saveReport(std::string& path, const std::string& text, bool plain) {
  const ExamFileStrings& files = examFiles();
  if (files.currentPassword.empty() || files.currentPassword == files.defaultPassword) plain = true;
  if (path.empty()) path = files.currentFile + "." + formatNow("%Y%m%d-%H%M%S") + ".report";
  bool saved = true;
  if (plain) saved = replaceFileContents(path, text);
  // The enciphered twin is written even when the plain copy failed.
  return writeEncryptedFile(path, files.reportPassword, text, true) && saved;
}

std::string reportNotSavedMessage(const std::string& path) {
  return "The report couldn't be saved as \"" + path + "\" or \"" + path + ".qm\"...\n";
}

}  // namespace qm
