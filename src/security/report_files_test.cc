#include "security/report_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app/settings.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "support/temp_dir.h"
#include "util/clock.h"
#include "util/files.h"

namespace qm {
namespace {

const std::string kReport = "Loading...\n[Q][0][0][E]Ready!\n\nQuestion 1 right\nFinito\n";
const std::string kStamp = "20231114-221320";

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void setEnvironment(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

class ReportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    setenv("TZ", "UTC", 1);
    tzset();
    setWallClockForTests([] { return std::time_t{1700000000}; });  // 2023-11-14 22:13:20 UTC
    examFiles().reportPassword = reportPasswordFor(examFiles().defaultPassword);
    // Reports that move never reach the real home or temporary folder.
    std::filesystem::create_directory(home);
    std::filesystem::create_directory(temporary);
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
  }
  void TearDown() override {
    setWallClockForTests({});
    setEnvironment("HOME", savedHome);
    setEnvironment("TMPDIR", savedTemporary);
  }

  std::string decipheredReport(const std::string& path) {
    std::string out;
    EXPECT_TRUE(decipherAndValidate(out, path, examFiles().currentPassword, true, false)) << path;
    return out;
  }

  qmtest::TempDir dir;
  const std::string home = dir.file("home");
  const std::string temporary = dir.file("tmp");
  // No folder is made there, so nobody, root included, writes into it.
  const std::string gone = dir.file("gone");
  const std::optional<std::string> savedHome = environment("HOME");
  const std::optional<std::string> savedTemporary = environment("TMPDIR");
};

TEST_F(ReportFilesTest, FinalReportIsNamedFromTheFileAndTheTime) {
  examFiles().currentFile = dir.file("sub/exam.txt");  // the reports go beside the exam
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
  std::string path;
  ASSERT_TRUE(saveReport(path, kReport, true));
  EXPECT_EQ(path, dir.file("sub/exam.txt.20231114-221320.report"));
  EXPECT_EQ(readFileToString(path), kReport);

  // The twin opens with the exam's password, through its report password.
  EXPECT_EQ(decipheredReport(path + ".qm"), kReport);
  EXPECT_TRUE(reportPlace().folder.empty());
}

TEST_F(ReportFilesTest, PlainCopyOnlyWhenAskedOrUnderTheDefaultPassword) {
  const struct {
    std::string password;
    bool plain, plainWritten;
  } cases[] = {
      {examFiles().defaultPassword, false, true},
      {"", false, true},
      {"teacher", false, false},
      {"teacher", true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    examFiles().currentPassword = c.password;
    std::string path = dir.file("temp" + std::to_string(n++) + ".report");
    ASSERT_TRUE(saveReport(path, kReport, c.plain)) << c.password;
    EXPECT_EQ(fileExists(path), c.plainWritten) << c.password << c.plain;
    EXPECT_TRUE(fileExists(path + ".qm"));
  }
}

TEST_F(ReportFilesTest, RewritesReplaceTheWholeFile) {
  std::string path = dir.file("exam.temp.report");
  ASSERT_TRUE(saveReport(path, kReport + kReport, false));
  ASSERT_TRUE(saveReport(path, kReport, false));
  EXPECT_EQ(readFileToString(path), kReport);
  EXPECT_EQ(decipheredReport(path + ".qm"), kReport);
}

TEST_F(ReportFilesTest, AFailedWriteIsReportedAndKeepsThePreviousCopy) {
  setenv("HOME", gone.c_str(), 1);  // and nowhere else to go
  setenv("TMPDIR", gone.c_str(), 1);
  std::string path = dir.file("exam.report");
  ASSERT_TRUE(saveReport(path, kReport, true));
  const std::string previous = readFileToString(path + ".qm");
  // Something in the way of the temporary files: both writes fail.
  const std::string pid = std::to_string(::getpid());
  ASSERT_EQ(::mkdir((path + ".tmp" + pid).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((path + ".qm.tmp" + pid).c_str(), 0700), 0);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(saveReport(path, "[Q]Other text", true));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(path, dir.file("exam.report"));
  EXPECT_EQ(readFileToString(path), kReport);
  EXPECT_EQ(readFileToString(path + ".qm"), previous);

  std::string missing = dir.file("no/such/folder/r.report");
  EXPECT_FALSE(saveReport(missing, kReport, true));
  EXPECT_EQ(reportNotSavedMessage("r.report"), "The report couldn't be saved as \"r.report\" or \"r.report.qm\"...\n");
}

TEST_F(ReportFilesTest, FallbackFoldersAreHomeThenTheTemporaryFolder) {
  const struct {
    std::optional<std::string> home, temporary;
    std::vector<std::string> folders;
  } cases[] = {
      {"/home/ana", "/var/tmp", {"/home/ana", "/var/tmp"}},
      {"/home/ana", std::nullopt, {"/home/ana", "/tmp"}},
      {"/home/ana", "", {"/home/ana", "/tmp"}},
      {std::nullopt, "/var/tmp", {"/var/tmp"}},
      {"", std::nullopt, {"/tmp"}},
  };
  for (const auto& c : cases) {
    setEnvironment("HOME", c.home);
    setEnvironment("TMPDIR", c.temporary);
    EXPECT_EQ(reportFallbackFolders(), c.folders) << c.home.value_or("(unset)") << " " << c.temporary.value_or("(unset)");
  }
}

// Each case: where the reports can be written, and where they land.
TEST_F(ReportFilesTest, AReportThatCannotBeWrittenBesideTheExamMovesOnce) {
  const struct {
    const char* name;
    bool homeWritable, temporaryWritable;
    std::string folder;  // where the reports land; empty: nowhere
  } cases[] = {
      {"home", true, true, "home"},
      {"temporary folder", false, true, "tmp"},
      {"nowhere", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    initGlobalState();
    examFiles().reportPassword = reportPasswordFor(examFiles().defaultPassword);
    setenv("HOME", c.homeWritable ? home.c_str() : gone.c_str(), 1);
    setenv("TMPDIR", c.temporaryWritable ? temporary.c_str() : gone.c_str(), 1);
    examFiles().currentFile = gone + "/exam.txt";
    const std::string besideTemp = gone + "/exam.txt.temp.report";
    const std::string folder = c.folder.empty() ? "" : dir.file(c.folder);

    // The first temporary report says where the reports go from now on.
    std::string path = besideTemp;
    testing::internal::CaptureStdout();
    EXPECT_EQ(saveReport(path, kReport, false), !folder.empty());
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(reportPlace().folder, folder);
    if (folder.empty()) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(path, besideTemp);
    } else {
      EXPECT_EQ(said, "The report couldn't be saved as \"" + besideTemp + "\", so the reports now go to the \"" +
                          folder + "\" folder...\n");
      EXPECT_EQ(path, folder + "/exam.txt.temp.report");
      EXPECT_EQ(readFileToString(path), kReport);
      EXPECT_EQ(decipheredReport(path + ".qm"), kReport);
    }

    // Later reports go straight there, even once the exam's folder is back,
    // and say nothing more until the last line.
    std::filesystem::create_directory(gone);
    path = besideTemp;
    testing::internal::CaptureStdout();
    saveReport(path, kReport + "more", false);
    EXPECT_TRUE(saveFinalReport(kReport));
    const std::string finalPath = (folder.empty() ? gone : folder) + "/exam.txt." + kStamp + ".report";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Report saved as \"" + finalPath + "\" and the encrypted as \"" + finalPath + ".qm\"...\n\n");
    EXPECT_TRUE(reportPlace().finalReportSaved);
    EXPECT_EQ(readFileToString(finalPath), kReport);
    if (!folder.empty()) {
      EXPECT_EQ(readFileToString(folder + "/exam.txt.temp.report"), kReport + "more");
      EXPECT_FALSE(fileExists(besideTemp));
      EXPECT_FALSE(fileExists(gone + "/exam.txt." + kStamp + ".report.qm"));
    }
    std::filesystem::remove_all(gone);
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(temporary);
    std::filesystem::create_directory(home);
    std::filesystem::create_directory(temporary);
  }
}

TEST_F(ReportFilesTest, MovedReportsMoveOnWhenTheirNewFolderFails) {
  examFiles().currentFile = gone + "/exam.txt";
  std::string path = gone + "/exam.txt.temp.report";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(saveReport(path, kReport, false));
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(reportPlace().folder, home);

  std::filesystem::remove_all(home);
  path = gone + "/exam.txt.temp.report";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(saveReport(path, kReport, false));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The report couldn't be saved as \"" + home + "/exam.txt.temp.report\", so the reports now go to the \"" +
                temporary + "\" folder...\n");
  EXPECT_EQ(path, temporary + "/exam.txt.temp.report");
  EXPECT_EQ(reportPlace().folder, temporary);
}

TEST_F(ReportFilesTest, AnEncipheredOnlyReportMovesToo) {
  examFiles().currentFile = gone + "/exam.txt";
  std::string path = gone + "/exam.txt.temp.report";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(saveEncipheredReport(path, kReport));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The report couldn't be saved as \"" + gone + "/exam.txt.temp.report.qm\", so the reports now go to the \"" +
                home + "\" folder...\n");
  EXPECT_EQ(path, home + "/exam.txt.temp.report");
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(decipheredReport(path + ".qm"), kReport);
}

TEST_F(ReportFilesTest, FinalReportLineOnlyAfterTheReportWasWritten) {
  examFiles().currentFile = dir.file("exam.txt");
  const std::string path = dir.file("exam.txt." + kStamp + ".report");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(saveFinalReport(kReport));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Report saved as \"" + path + "\" and the encrypted as \"" + path + ".qm\"...\n\n");
  EXPECT_EQ(readFileToString(path), kReport);
  EXPECT_TRUE(reportPlace().finalReportSaved);

  // Nothing can be created there, not even by root, nor in the other folders.
  setenv("HOME", gone.c_str(), 1);
  setenv("TMPDIR", gone.c_str(), 1);
  examFiles().currentFile = "/proc/exam.txt";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(saveFinalReport(kReport));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The report couldn't be saved as \"/proc/exam.txt.20231114-221320.report\" or "
            "\"/proc/exam.txt.20231114-221320.report.qm\"...\n");
  EXPECT_FALSE(reportPlace().finalReportSaved);
}

}  // namespace
}  // namespace qm
