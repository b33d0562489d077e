/*
 * Finds a run's report in a folder by file name and reads it whole. The other helpers build on
 * reportIn: temporaryReport and finalReport ask for the plain kind, temporaryReportHolds searches
 * its text, and waitForTemporaryReport repeats that search every 50 ms until the text appears or
 * the seconds run out. decipheredReport reads an enciphered report with the fixture keys.
 */
#include "support/report_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "security/enciphered_files.h"
#include "support/deadline.h"
#include "support/fixture_keys.h"
#include "util/files.h"

namespace qmtest {

std::string reportIn(const std::string& folder, bool temporary, bool enciphered) {
  // With the error_code overload, a missing folder ends the loop at once instead of throwing, so
  // the result is empty.
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
    const std::string name = entry.path().filename().string();
    // The first matching name in directory order wins. The temporary report is told from the final
    // one only by ".temp.startedAt." in its name.
    if (name.ends_with(enciphered ? ".report.qm" : ".report") &&
        (name.find(".temp.startedAt.") != std::string::npos) == temporary)
      return qm::readFileToString(entry.path().string());
  }
  return {};
}

std::string temporaryReport(const std::string& folder) { return reportIn(folder, true); }

std::string finalReport(const std::string& folder) { return reportIn(folder, false); }

bool temporaryReportHolds(const std::string& folder, const std::string& text) {
  return temporaryReport(folder).find(text) != std::string::npos;
}

bool waitForTemporaryReport(const std::string& folder, const std::string& text, int seconds) {
  return waitUntil([&] { return temporaryReportHolds(folder, text); }, std::chrono::seconds(seconds),
                   std::chrono::milliseconds(50));
}

std::string decipheredReport(const std::string& path, const std::string& password) {
  std::string text;
  EXPECT_TRUE(qm::decipherAndValidate(fixtureKeys(), text, path, password, true, false)) << path;
  return text;
}

}  // namespace qmtest
