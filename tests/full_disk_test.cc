// What the program says when its disk is full: every failed write names its
// file and adds the system's reason, so that a teacher can tell a full stick
// from a refused folder, and nothing that was there is lost. The real binary,
// its folder a small tmpfs that the test fills (support/full_disk.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::namesIn;
using qmtest::quizmillCommand;
using qmtest::RunOptions;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;

const std::string kFull = " (No space left on device)...\n";
// Longer than 144 bytes, so that deciphering it says nothing of its size.
const std::string kFullDiskExam = "[Q]Which command lists the files of a folder?\n[1]ls\n[0]cd\n[0]pwd\n\n"
                          "[Q]Which command shows the current folder?\n[1]pwd\n[0]ls\n[0]mkdir\n";

TEST(FullDisk, FileCommandsSayTheDiskIsFullAndLeaveTheFolderAsItWas) {
  if (const std::string why = qmtest::whyNoFullDisk(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  dir.write("exam.txt", kFullDiskExam);
  RunOptions options;
  options.workingDirectory = dir.path();
  ASSERT_EQ(qmtest::runQuizmill({"--encryptFile", "exam.txt"}, options).exitStatus, 0);
  const std::string enciphered = qm::readFileToString(dir.file("exam.txt.qm"));
  options.environment["QUIZMILL_SETTINGS"] = qmtest::fixtureSettingsFile();
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--encryptFile", "exam.txt"}, "Encryption failed: The file exam.txt.qm couldn't be written" + kFull},
      {{"--encryptFile", "exam.txt", "--password", "teacher"},
       "Encryption failed: The file exam.txt.qm couldn't be written" + kFull},
      {{"--forceArguments", "exam.txt", "--examMode"},
       "Operation failed: The file exam.txt.qm couldn't be written" + kFull},
      {{"--decryptFile", "exam.txt.qm"},
       "Decrypting the file using the default password...\n"
       "Decryption failed: The file exam.txt.qm.txt couldn't be written" + kFull},
      {{"--makePasswordIndependent", "exam.txt.qm"},
       "Operation failed: The file exam.txt.qm.ind.qm couldn't be written" + kFull +
           "Failed to make this file password-independent...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto result = qmtest::runCommand(qmtest::onAFullDisk(dir.path(), quizmillCommand(c.args)), options);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, c.said);
    EXPECT_EQ(result.out, "");
    // No temporary file left, and the enciphered file of before whole.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"exam.txt", "exam.txt.qm"}));
    EXPECT_EQ(qm::readFileToString(dir.file("exam.txt.qm")), enciphered);
  }
}

// A run whose reports find the exam's folder full says why, once, and where
// they go instead; one whose final report goes nowhere names every place
// tried with its reason.
TEST(FullDisk, ReportsSayTheDiskIsFullAndWhereTheyGo) {
  if (const std::string why = qmtest::whyNoFullDisk(); !why.empty()) GTEST_SKIP() << why;
  const struct {
    const char* name;
    bool homeOnTheFullDisk;
  } cases[] = {{"home elsewhere", false}, {"home on the full disk too", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir, elsewhere;
    dir.write("exam.txt", "[Q]One?\n[1]yes\n[0]no\n");
    std::filesystem::create_directory(dir.file("home"));
    std::filesystem::create_directory(dir.file("tmp"));
    const std::string home = c.homeOnTheFullDisk ? dir.file("home") : elsewhere.path();
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    options.environment["HOME"] = home;
    options.environment["TMPDIR"] = dir.file("tmp");
    StudentAtTerminal student(
        qmtest::onAFullDisk(dir.path(), quizmillCommand({"exam.txt", "--terminal", "--writeReport", "--retryOff",
                                                  "--shuffleOptionsOff"})),
        options);
    student.press(" ", "2. no");
    student.press("1", "Finito");
    const int status = student.exitStatus();
    const std::string screen = student.screen();
    if (!c.homeOnTheFullDisk) {
      EXPECT_EQ(status, 0) << screen;
      const std::string moved = "\" (No space left on device), so the reports now go to the \"" + home + "\" folder...\n";
      const size_t notice = screen.find("The report couldn't be saved as \"exam.txt.temp.startedAt.");
      ASSERT_NE(notice, std::string::npos) << screen;
      EXPECT_EQ(screen.find(moved, notice), screen.find('"', screen.find('"', notice) + 1)) << screen;
      EXPECT_NE(screen.find("Report saved as \"" + home + "/exam.txt."), std::string::npos) << screen;
      continue;
    }
    EXPECT_EQ(status, 1) << screen;
    const size_t line = screen.find("Finito\nThe report couldn't be saved as \"exam.txt.");
    ASSERT_NE(line, std::string::npos) << screen;
    const std::string said = screen.substr(line);
    size_t reasons = 0;
    for (size_t at = said.find(" (No space left on device)"); at != std::string::npos;
         at = said.find(" (No space left on device)", at + 1))
      ++reasons;
    EXPECT_EQ(reasons, 3u) << said;  // beside the exam, at home, in the temporary folder
    EXPECT_NE(said.find(".report.qm\" (No space left on device), nor as \"" + dir.file("home") + "/exam.txt."),
              std::string::npos)
        << said;
    EXPECT_TRUE(said.ends_with(".report.qm\" (No space left on device)...\n")) << said;
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"exam.txt", "home", "tmp"}));
  }
}

}  // namespace
