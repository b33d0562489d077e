#include "app/program.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "security/enciphered_files.h"
#include "security/independent_files.h"
#include "security/password_hashes.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

class RunOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { initGlobalState(); }

  RunSettings apply(const std::vector<std::string>& words) {
    initGlobalState();
    ArgumentMap args;
    parseArguments(words, args);
    applyRunOptions(args);
    return runSettings();
  }
};

TEST_F(RunOptionsTest, StartValues) {
  const RunSettings run = apply({"exam.txt"});
  EXPECT_FALSE(run.examMode);
  EXPECT_FALSE(run.mentalMode);
  EXPECT_FALSE(run.writeReport);
  EXPECT_TRUE(run.retryMode);
  EXPECT_TRUE(run.shuffleQuestions);
  EXPECT_TRUE(run.shuffleOptions);
  EXPECT_EQ(run.startAt, 1);
  EXPECT_EQ(run.stopAt, 99999);
  EXPECT_FALSE(run.runOnlyOnce);
  EXPECT_TRUE(run.guiMode);
  EXPECT_EQ(examFiles().currentPassword, examFiles().defaultPassword);
}

TEST_F(RunOptionsTest, QuestionRange) {
  const struct {
    std::vector<std::string> words;
    int32_t startAt, stopAt;
  } cases[] = {
      {{"--startAt", "0"}, 1, 99999},
      {{"--startAt", "8", "--stopAt", "3"}, 8, 8},
      {{"--startAt", "abc"}, 1, 99999},
      {{"--startAt", "99999999999"}, 1, 99999},
      {{"--startAt", "2147483647"}, 2147483647, 99999},  // stopAt is clamped only when given
      {{"--startAt", "-5"}, 5, 99999},  // "-5" hands its digits to the option
      {{"--startAt", "3", "--stopAt", "7"}, 3, 7},
      {{"--stopAt", ""}, 1, 99999},
      {{"--examMode", "--startAt", "5"}, 1, 99999},  // ignored in exam mode
  };
  for (const auto& c : cases) {
    const RunSettings run = apply(c.words);
    EXPECT_EQ(run.startAt, c.startAt) << ::testing::PrintToString(c.words);
    EXPECT_EQ(run.stopAt, c.stopAt) << ::testing::PrintToString(c.words);
  }
}

TEST_F(RunOptionsTest, ModesAndSwitches) {
  const struct {
    std::vector<std::string> words;
    bool examMode, mentalMode, writeReport, retryMode, guiMode;
  } cases[] = {
      {{"--examMode"}, true, false, true, true, true},
      {{"--examMode", "false"}, false, false, false, true, true},
      {{"--examMode", "FALSE"}, false, false, false, true, true},
      {{"--examMode", "0"}, false, false, false, true, true},
      {{"--examMode", "--writeReport", "0"}, true, false, true, true, true},
      {{"--writeReport"}, false, false, true, true, true},
      {{"--mentalMode"}, false, true, false, false, true},
      {{"--mentalMode", "--examMode"}, true, false, true, true, true},
      {{"--retryOff"}, false, false, false, false, true},
      {{"--terminal"}, false, false, false, true, false},
      {{"--terminal", "1"}, false, false, false, true, false},
      {{"--terminal", "false"}, false, false, false, true, false},
      {{"--terminal", "0"}, false, false, false, true, true},
  };
  for (const auto& c : cases) {
    const RunSettings run = apply(c.words);
    const std::string name = ::testing::PrintToString(c.words);
    EXPECT_EQ(run.examMode, c.examMode) << name;
    EXPECT_EQ(run.mentalMode, c.mentalMode) << name;
    EXPECT_EQ(run.writeReport, c.writeReport) << name;
    EXPECT_EQ(run.retryMode, c.retryMode) << name;
    EXPECT_EQ(run.guiMode, c.guiMode) << name;
  }
}

TEST_F(RunOptionsTest, PasswordStudentsAndProtectionRemoval) {
  ArgumentMap args;
  parseArguments({"--password", "pw", "--students", "list.txt", "--removeRunOnlyOnceProtections", "e.qm",
                  "--shuffleQuestionsOff", "--shuffleOptionsOff", "--runOnlyOnce"},
                 args);
  applyRunOptions(args);
  EXPECT_EQ(examFiles().currentPassword, "pw");
  EXPECT_EQ(examFiles().currentFile, "e.qm");
  EXPECT_EQ(args.at("--writeReport"), std::string(1, '\x01'));
  EXPECT_FALSE(runSettings().writeReport);  // the map entry is for later readers
  EXPECT_FALSE(runSettings().shuffleQuestions);
  EXPECT_FALSE(runSettings().shuffleOptions);
  EXPECT_TRUE(runSettings().runOnlyOnce);

  ArgumentMap empty = {{"--password", ""}};
  applyRunOptions(empty);
  EXPECT_EQ(examFiles().currentPassword, examFiles().defaultPassword);
}

// The start hash of a password-independent file is the password only while
// that file is the current one.
TEST_F(RunOptionsTest, IndependentFileLendsItsHashOnlyWhileItIsCurrent) {
  qmtest::TempDir dir;
  examFiles().currentPassword = "teacher";
  ASSERT_TRUE(writeEncryptedFile(dir.file("exam.txt"), "teacher", "[Q]A question long enough for a trailer", true));
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(makePasswordIndependent(dir.file("exam.txt.qm"), dir.file("independent.qm")));
  ::testing::internal::GetCapturedStdout();
  const std::string independent = dir.file("independent.qm");
  ASSERT_EQ(readIndependentKey(independent, false), startHash("teacher"));

  // A plain file that the map visits after the independent one (the visiting
  // order is the map's own: try both insertion orders, a few names and a few
  // bucket counts, since the independent file's name, which the folder makes
  // random, may share a bucket with the password in any one count).
  ArgumentMap args;
  std::string plain;
  for (int i = 0; i < 50 && plain.empty(); ++i) {
    const std::string name = dir.write("plain" + std::to_string(i) + ".txt", "[Q]Plain");
    for (bool plainFirst : {true, false}) {
      ArgumentMap candidate;
      candidate.rehash(static_cast<size_t>(16 + i));
      candidate["--password"] = "wrong";
      candidate[plainFirst ? name : independent] = "";
      candidate[plainFirst ? independent : name] = "";
      std::vector<std::string> files;
      for (const auto& entry : candidate)
        if (entry.first != "--password") files.push_back(entry.first);
      if (files.back() == name) {
        args = candidate;
        plain = name;
        break;
      }
    }
  }
  ASSERT_FALSE(plain.empty());

  examFiles().currentPassword = "wrong";
  ::testing::internal::CaptureStdout();
  pickQuestionFile(args);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(examFiles().currentFile, plain);
  EXPECT_EQ(examFiles().currentPassword, "wrong");
  // A short plain file that runs gets no word about its length.
  EXPECT_EQ(printed, "QM: Reading file " + independent + "...\nQM: Reading file " + plain + "...\n");

  // Alone, the independent file opens whatever the password given.
  examFiles().currentPassword = "wrong";
  ::testing::internal::CaptureStdout();
  pickQuestionFile({{independent, ""}, {"--password", "wrong"}});
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(examFiles().currentFile, independent);
  EXPECT_EQ(examFiles().currentPassword, startHash("teacher"));
  std::string text;
  EXPECT_TRUE(loadQuestionFileContent(text));
  EXPECT_EQ(text.rfind("[Q]A question long enough for a trailer", 0), 0u);
}

}  // namespace
}  // namespace qm
