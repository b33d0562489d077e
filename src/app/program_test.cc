/*
 * Checks how runProgram's steps read a command line. RunOptionsTest turns word lists into a
 * CommandLine, chooses the fixture exam's password and applies the run options, with table-driven
 * cases for the question range and the modes. One test writes a password-independent file and
 * checks that makeCurrentFile adopts its start hash as the password. The help-text test runs each
 * example command in helpText() through the parser and the usage checks, so the help never teaches
 * a command the program refuses.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include "app/help_text.h"
#include "config/program_command.h"
#include "exercises/programming/exercise_questions.h"
#include "util/text.h"

#include "config/settings.h"
#include "security/enciphered_files.h"
#include "security/independent_files.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"
#include "support/setup_runs.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

class RunOptionsTest : public ::testing::Test {
 protected:
  // initGlobalState runs here for each test, and apply runs it again, because one test may apply
  // many command lines.
  void SetUp() override { initGlobalState(); }

  // The run settings of `words`, which also choose the password in use of
  // `exam`, as main does.
  RunSettings apply(const std::vector<std::string>& words) {
    initGlobalState();
    const CommandLine commandLine = qmtest::commandLineOf(words);
    // The password is written into the fixture's exam, which lasts through every apply of a test,
    // so a later apply without "--password" must restore the default.
    choosePassword(commandLine, exam);
    return applyRunOptions(commandLine);
  }

  ExamInUse exam = qmtest::fixtureKeys();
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
  EXPECT_EQ(exam.currentPassword, exam.defaultPassword);
}

// Traces readQuestionNumber and the clamps. "0" is read and then raised to 1. With "8" then "3",
// stopAt falls below startAt and becomes 8. "abc" and the 11-digit value are not taken, so startAt
// stays 1. "2147483647" fits an int32; stopAt, not given, stays 99999 below it. Under "--examMode"
// the range is never read.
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
      {{"--startAt", "-5"}, 1, 99999},                    // no number
      {{"--startAt=3", "--stopAt=7"}, 3, 7},
      {{"--startAt", "3", "--stopAt", "7"}, 3, 7},
      {{"--examMode", "--startAt", "5"}, 1, 99999},  // ignored in exam mode
  };
  for (const auto& c : cases) {
    const RunSettings run = apply(c.words);
    EXPECT_EQ(run.startAt, c.startAt) << ::testing::PrintToString(c.words);
    EXPECT_EQ(run.stopAt, c.stopAt) << ::testing::PrintToString(c.words);
  }
}

// Exam mode forces writeReport whatever "--writeReport" says, and "false", "FALSE" and "0" all
// turn a switch off. "--mentalMode" alone turns retry off, but with "--examMode" mental mode ends
// up off, so retry stays on. "--terminal" picks the terminal for any value except exactly "0".
TEST_F(RunOptionsTest, ModesAndSwitches) {
  const struct {
    std::vector<std::string> words;
    bool examMode, mentalMode, writeReport, retryMode, guiMode;
  } cases[] = {
      {{"--examMode"}, true, false, true, true, true},
      {{"--examMode", "exam.txt"}, true, false, true, true, true},
      {{"--examMode", "false"}, false, false, false, true, true},
      {{"--examMode", "FALSE"}, false, false, false, true, true},
      {{"--examMode", "0"}, false, false, false, true, true},
      {{"--examMode=0"}, false, false, false, true, true},
      {{"--examMode", "1"}, true, false, true, true, true},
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

// "-pw" is taken as the password even though it starts with a dash.
TEST_F(RunOptionsTest, PasswordAndClassList) {
  const RunSettings run =
      apply({"--password", "-pw", "--students", "list.txt", "--shuffleQuestionsOff", "--shuffleOptionsOff",
             "--runOnlyOnce"});
  EXPECT_EQ(exam.currentPassword, "-pw");
  EXPECT_EQ(run.studentsFile, "list.txt");
  EXPECT_FALSE(run.writeReport);  // a class list writes no report of its own
  EXPECT_FALSE(run.shuffleQuestions);
  EXPECT_FALSE(run.shuffleOptions);
  EXPECT_TRUE(run.runOnlyOnce);

  apply({"exam.txt"});
  EXPECT_EQ(exam.currentPassword, exam.defaultPassword);
}

// The start hash of a password-independent file is the password it opens
// with, whatever password was given.
TEST_F(RunOptionsTest, IndependentFileLendsItsHash) {
  qmtest::TempDir dir;
  exam.currentPassword = "teacher";
  ASSERT_TRUE(
      writeEncryptedFile(exam, dir.file("exam.txt"), "teacher", "[Q]A question long enough for a trailer", true));
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(makePasswordIndependent(exam, dir.file("exam.txt.qm"), dir.file("independent.qm")));
  ::testing::internal::GetCapturedStdout();
  const std::string independent = dir.file("independent.qm");
  // The independent file carries the start hash of the password it was written with.
  ASSERT_EQ(readIndependentKey(exam, independent, false), startHash(exam, "teacher"));

  // A plain file carries no key, so the wrong password stays in use.
  exam.currentPassword = "wrong";
  makeCurrentFile(exam, dir.write("plain.txt", "[Q]Plain"));
  EXPECT_EQ(exam.currentPassword, "wrong");

  makeCurrentFile(exam, independent);
  EXPECT_EQ(exam.currentFile, independent);
  // The carried hash replaces "wrong" and opens the file, whose deciphered text starts with the
  // question written.
  EXPECT_EQ(exam.currentPassword, startHash(exam, "teacher"));
  std::string text;
  EXPECT_TRUE(loadQuestionFileContent(exam, text));
  EXPECT_EQ(text.rfind("[Q]A question long enough for a trailer", 0), 0u);
}

// Every command the help shows is read as it says: no example it teaches is
// a usage error.
TEST(HelpText, EveryCommandItShowsReads) {
  std::vector<std::string> lines;
  splitByChar(lines, helpText(), '\n');
  size_t commands = 0;
  for (const std::string& line : lines) {
    size_t at = std::string::npos;
    for (const char* program : {"./Quizmill ", "./QM ", "Quizmill --"}) {
      at = line.find(program);
      if (at != std::string::npos) {
        // After a match, `at` moves past the next space. For the first two prefixes that is their
        // own trailing space; for the third it is the space before "--", so the command keeps its
        // leading option.
        at = line.find(' ', at) + 1;
        break;
      }
    }
    // Placeholders ("[ficheiro.txt]", "<palavra-passe>") stand for what the user types.
    if (at == std::string::npos || line.find_first_of("[<") != std::string::npos) continue;
    // The command runs up to " -> ", where the line explains it; with no arrow, npos minus `at`
    // takes the rest of the line.
    const std::string command = line.substr(at, line.find(" -> ") - at);
    std::vector<std::string> words;
    // Splitting on single spaces leaves empty words wherever spaces are doubled, and those are
    // dropped.
    for (const std::string& word : splitByString(command, " "))
      if (!word.empty()) words.push_back(word);
    SCOPED_TRACE(command);
    const CommandLineParse parse = parseCommandLine(words);
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(operandsProblem(parse.commandLine), "");
    EXPECT_EQ(exerciseRequestProblem(parse.commandLine), "");
    ++commands;
  }
  // A floor on the count, so a change that stops the prefixes matching fails instead of checking
  // nothing.
  EXPECT_GE(commands, 20u);
}

}  // namespace
}  // namespace qm
