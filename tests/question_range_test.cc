// The question range as a student meets it: the real binary, run with
// standard input closed, shows the banner; its CSV export lists the questions
// that were kept. The banner's numbers must be the questions kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/test_questions.h"

namespace {

using qmtest::numberedQuestions;
using qmtest::runQuizmill;
using qmtest::TempDir;
using qmtest::withArgs;

// The test folder is both working directory and home, and DISPLAY and WAYLAND_DISPLAY are unset,
// so each run sees only the files the test wrote and no display.
qmtest::RunOptions homeIn(const TempDir& dir) {
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  options.environment["HOME"] = dir.path();
  options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
  return options;
}

// The first cell of every row of the CSV export, in file order.
std::string keptQuestions(const TempDir& dir, const std::vector<std::string>& args) {
  // Questions are not shuffled, so the rows come in file order and `kept` can be compared as a
  // plain string.
  const auto result =
      runQuizmill(withArgs(args, {"--exportToCSV", "--shuffleQuestionsOff", "--terminal"}), homeIn(dir));
  EXPECT_EQ(result.exitStatus, 0);
  // The leading newline lets the first row, at offset 0 of the output, match the "\n\"q" search
  // like every later row.
  const std::string rows = "\n" + result.out;
  std::string kept;
  // `at` points at the newline, so the text starts at at + 2, after the opening quote, and runs to
  // the next quote: "\n\"q2\";..." adds "q2 ". This relies on every question text starting with
  // "q" and holding no quote.
  for (size_t at = rows.find("\n\"q"); at != std::string::npos; at = rows.find("\n\"q", at + 1))
    kept += rows.substr(at + 2, rows.find('"', at + 2) - at - 2) + " ";
  return kept;
}

// The banner is read from standard output of a plain terminal run; the run must end on its own,
// not by the timeout.
std::string banner(const TempDir& dir, const std::vector<std::string>& args) {
  const auto result = runQuizmill(withArgs(args, {"--terminal", "--retryOff"}), homeIn(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_FALSE(result.timedOut);
  return result.out;
}

// "(Forced)" marks a bound taken from the [CONFIG] block. The rows show that a block range beats
// the command line's, and that block exam mode drops --startAt but keeps the block's own bounds.
TEST(QuestionRange, BannerNumbersAreTheQuestionsKept) {
  const struct {
    std::string name;
    std::string block;
    std::vector<std::string> commandLine;
    std::string kept;
    std::string bannerLines;
  } cases[] = {
      {"block range", "[CONFIG]startAt=2;stopAt=3[/CONFIG]\n", {}, "q2 q3 ",
       "Start Question: 2/5 (Forced)\nFinish Question: 3/5 (Forced)\n"},
      {"block range over the command line's", "[CONFIG]startAt=2;stopAt=3[/CONFIG]\n",
       {"--startAt", "4", "--stopAt", "5"}, "q2 q3 ", "Start Question: 2/5 (Forced)\nFinish Question: 3/5 (Forced)\n"},
      {"command line range", "", {"--startAt", "4"}, "q4 q5 ", "Start Question: 4/5\nFinish Question: 5/5\n"},
      {"block exam mode ignores --startAt", "[CONFIG]examMode=1[/CONFIG]\n", {"--startAt", "4"},
       "q1 q2 q3 q4 q5 ", "Start Question: 1/5\nFinish Question: 5/5\n"},
      {"block exam mode keeps its own range", "[CONFIG]examMode=1;stopAt=2[/CONFIG]\n", {"--startAt", "4"},
       "q1 q2 ", "Start Question: 1/5\nFinish Question: 2/5 (Forced)\n"},
      {"command-line exam mode keeps the block's range", "[CONFIG]startAt=5[/CONFIG]\n", {"--examMode"}, "q5 ",
       "Start Question: 5/5 (Forced)\nFinish Question: 5/5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("exam.txt", c.block + numberedQuestions(5));
    const std::vector<std::string> args = withArgs({"exam.txt"}, c.commandLine);
    EXPECT_EQ(keptQuestions(dir, args), c.kept);
    const std::string out = banner(dir, args);
    EXPECT_NE(out.find(c.bannerLines), std::string::npos) << out;
    // Each kept name ends in one space, so counting spaces counts questions: "q2 q3 " gives 2,
    // which must match "Quizz: 2 questions loaded!".
    const size_t keptCount = static_cast<size_t>(std::count(c.kept.begin(), c.kept.end(), ' '));
    EXPECT_NE(out.find("Quizz: " + std::to_string(keptCount) + " questions loaded!\n"), std::string::npos) << out;
  }
}

// A start past the last question asks nothing, and says why.
TEST(QuestionRange, AStartPastTheLastQuestionIsSaid) {
  const struct {
    std::string block;
    std::vector<std::string> commandLine;
    std::string line;
  } cases[] = {
      {"", {"--startAt", "10"}, "There is no question 10 to start at: the file has 3 questions...\n"},
      {"", {"--startAt", "4", "--stopAt", "9"}, "There is no question 4 to start at: the file has 3 questions...\n"},
      {"[CONFIG]startAt=7[/CONFIG]\n", {}, "There is no question 7 to start at: the file has 3 questions...\n"},
  };
  // The message goes to standard error after the reading line, standard output stays empty, and
  // the exit status is still 0. This holds even when --stopAt is also past the end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    dir.write("exam.txt", c.block + numberedQuestions(3));
    const auto result = runQuizmill(withArgs(withArgs({"exam.txt"}, c.commandLine), {"--terminal"}), homeIn(dir));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "QM: Reading file exam.txt...\n" + c.line);
    EXPECT_EQ(result.out, "");
  }
}

// The default stop (question 99999) says how many questions it left out; a
// stop the teacher chose does not.
TEST(QuestionRange, QuestionsPastTheDefaultStopAreCounted) {
  TempDir dir;
  // With 100003 questions and the default stop at 99999, 100003 - 99999 = 4 are reported as left
  // out.
  dir.write("exam.txt", numberedQuestions(100'003));
  std::string out = banner(dir, {"exam.txt"});
  // Only the first 2000 characters are printed on failure, since the output lists about 100000
  // questions.
  EXPECT_NE(out.find("Quizz: 99999 questions loaded!\n"
                     "Attention!!! The file has 100003 questions: the 4 after question 99999 were left out...\n"),
            std::string::npos)
      << out.substr(0, 2000);
  // The same file with an explicit --stopAt gives no warning, although 99998 questions are left
  // out.
  out = banner(dir, {"exam.txt", "--stopAt", "5"});
  EXPECT_EQ(out.find("Attention!!!"), std::string::npos);
  EXPECT_NE(out.find("Quizz: 5 questions loaded!\n"), std::string::npos);
}

// The section and the author name the exam: a range that leaves out the
// question they follow keeps them, forced by the file or asked for.
TEST(QuestionRange, AQuestionLeftOutStillNamesTheSectionAndTheAuthor) {
  const struct {
    std::string block;
    std::vector<std::string> commandLine;
  } cases[] = {
      {"[CONFIG]startAt=2[/CONFIG]\n", {}},
      {"[CONFIG]examMode=1;startAt=2[/CONFIG]\n", {}},
      {"", {"--startAt", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    TempDir dir;
    // Only q1 carries [S] and [A]. With startAt=2 it is dropped, yet "Networks" still comes just
    // before the count and the author still appears under the input file.
    dir.write("exam.txt", c.block + "[Q]q1[S]Networks[A]Ana Teacher[1]a\n[Q]q2[1]a\n[Q]q3[1]a\n");
    const std::string out = banner(dir, withArgs({"exam.txt"}, c.commandLine));
    EXPECT_NE(out.find("Quizz: Networks2 questions loaded!\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nInput File: exam.txt\nExam Author: Ana Teacher\nStarted at: "), std::string::npos) << out;
  }
}

}  // namespace
