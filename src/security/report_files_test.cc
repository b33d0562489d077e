#include "security/report_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "app/settings.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "support/temp_dir.h"
#include "util/clock.h"
#include "util/files.h"

namespace qm {
namespace {

const std::string kReport = "Loading...\n[Q][0][0][E]Ready!\n\nQuestion 1 right\nFinito\n";

class ReportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    setenv("TZ", "UTC", 1);
    tzset();
    setWallClockForTests([] { return std::time_t{1700000000}; });  // 2023-11-14 22:13:20 UTC
    examFiles().reportPassword = reportPasswordFor(examFiles().defaultPassword);
  }
  void TearDown() override { setWallClockForTests({}); }
  qmtest::TempDir dir;
};

TEST_F(ReportFilesTest, FinalReportIsNamedFromTheFileAndTheTime) {
  examFiles().currentFile = dir.file("sub/exam.txt");  // the reports go beside the exam
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
  std::string path;
  ASSERT_TRUE(saveReport(path, kReport, true));
  EXPECT_EQ(path, dir.file("sub/exam.txt.20231114-221320.report"));
  EXPECT_EQ(readFileToString(path), kReport);

  // The twin opens with the exam's password, through its report password.
  std::string out;
  EXPECT_TRUE(decipherAndValidate(out, path + ".qm", examFiles().currentPassword, true, false));
  EXPECT_EQ(out, kReport);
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
  std::string out;
  ASSERT_TRUE(decipherAndValidate(out, path + ".qm", examFiles().currentPassword, true, false));
  EXPECT_EQ(out, kReport);
}

TEST_F(ReportFilesTest, AFailedWriteIsReportedAndKeepsThePreviousCopy) {
  std::string path = dir.file("exam.report");
  ASSERT_TRUE(saveReport(path, kReport, true));
  const std::string previous = readFileToString(path + ".qm");
  // Something in the way of the temporary files: both writes fail.
  const std::string pid = std::to_string(::getpid());
  ASSERT_EQ(::mkdir((path + ".tmp" + pid).c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((path + ".qm.tmp" + pid).c_str(), 0700), 0);
  EXPECT_FALSE(saveReport(path, "[Q]Other text", true));
  EXPECT_EQ(readFileToString(path), kReport);
  EXPECT_EQ(readFileToString(path + ".qm"), previous);

  std::string missing = dir.file("no/such/folder/r.report");
  EXPECT_FALSE(saveReport(missing, kReport, true));
  EXPECT_EQ(reportNotSavedMessage("r.report"), "The report couldn't be saved as \"r.report\" or \"r.report.qm\"...\n");
}

}  // namespace
}  // namespace qm
