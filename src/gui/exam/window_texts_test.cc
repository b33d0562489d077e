/*
 * Tests the window's exam texts against exact strings: choice and written verdicts as judged by an
 * ExamEngine built from the fixture's settings, the question text, the report's blocks, and the
 * closing grade and closing text. Each test sets settings before it calls engine(), which builds a
 * new engine on every call, so a change applies to the verdicts judged after it.
 */
#include "gui/exam/window_texts.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "gui/exam/gui_exam_runner.h"
#include "questions/config_section.h"
#include "session/choice_verdict_texts.h"
#include "session/closing_texts.h"
#include "session/exam_engine.h"

namespace qm {
namespace {

class WindowTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
  }

  RunTiming timing;
  // The run settings the test sets, as main would hand them down.
  RunSettings settings;
  // An engine of the run settings as the test has set them.
  ExamEngine engine() { return {kWindowPresentation, settings, {}, "", 1, timing}; }
};

TEST_F(WindowTextsTest, ChoiceVerdicts) {
  Obj_Block question;
  question.rightOptions = {"a", "c"};
  question.wrongOptions = {"b"};
  const std::vector<std::string> options = {"a", "b", "c"};
  VerdictTexts texts = windowChoiceTexts(engine().judgeChoice(question, options, 2));
  // Outside an exam, each right option is bracketed in both texts, so the screen equals the
  // report.
  EXPECT_EQ(texts.report, "1.[a]\n2. b\n3.[c]\n\nRight Answer!!!\n\n");
  EXPECT_EQ(texts.screen, texts.report);

  // An exam keeps the right options the student missed off the screen.
  settings.examMode = true;
  texts = windowChoiceTexts(engine().judgeChoice(question, options, 1));
  EXPECT_EQ(texts.report, "1.[a]\n2. b Wrong!\n3.[c]\n\nWrong Answer!!!\n\n");
  // In an exam the screen shows right options plain while the report still brackets them; the
  // chosen wrong option gets Wrong! in both texts.
  EXPECT_EQ(texts.screen, "1. a\n2. b Wrong!\n3. c\n\nWrong Answer!!!\n\n");

  texts = windowChoiceTexts(engine().judgeChoice(question, options, -1));
  // A skip in an exam promises the question back at the end of the queue.
  EXPECT_EQ(texts.screen, "1. a\n2. b\n3. c\n\nDon't you even try? Question moved to the end of the queue...\n\n");
}

// A skipped flash card does not come back, here as in the terminal, and its
// verdict says nothing of it; an information page is read, not skipped.
TEST_F(WindowTextsTest, ASkipPromisesWhatComesBack) {
  Obj_Block card;
  card.rightOptions = {"hi"};
  // With retries on or off, the one-option card's skip verdict is the same and carries no promise.
  for (const bool retries : {true, false}) {
    settings.retryMode = retries;
    const VerdictTexts texts = windowChoiceTexts(engine().judgeChoice(card, {"hi"}, -1));
    EXPECT_EQ(texts.screen, "1.[hi]\n\nDon't you even try?\n\n") << retries;
    EXPECT_EQ(texts.report, texts.screen) << retries;
  }
  const VerdictTexts page = windowInformationTexts();
  // An information page has no option lines, only its verdict line.
  EXPECT_EQ(page.screen, "\nInformation page: nothing to answer...\n\n");
  EXPECT_EQ(page.report, page.screen);
}

// The window lays written verdicts out otherwise than the terminal: a
// skipped answer's verdict starts a line, a blank line follows its key, and
// the report has no empty line between the lines as typed and as judged.
TEST_F(WindowTextsTest, WrittenVerdicts) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;
    bool exam, students;
    std::string screen, report;
  };
  // The answer key that full verdicts end with, which lists both alternatives of the first line.
  const std::string key = "The correct answer was:\n\n -> ls -l\n    ls -la\n -> cd /tmp\n\n";
  // With a class list or in an exam, the screen drops the key while the report of a judged answer
  // keeps it, and a skip there loses it from both; the screen says "penalties" where the report
  // says "from penalties".
  const Case cases[] = {
      {"right", {"ls -la", "cd  /tmp"}, false, false,
       "\nls -la\ncd  /tmp\n\nTotally Right Answer! (100%)\n\n",
       "\nls -la\ncd  /tmp\n\nls -la\ncd  /tmp\nTotally Right Answer! (100%)\n\n"},
      {"in part with penalties", {"ls  -l", "pwd", "cd /tmp"}, false, false,
       "\n>>> ls  -l\n -> pwd\n>>> cd /tmp\n\nAnswer only 75.0% partially right (-25.0% penalties)...\n\n" + key,
       "\nls  -l\npwd\ncd /tmp\n\n>>> ls  -l\n -> pwd\n>>> cd /tmp\n\n"
       "Answer only 75.0% partially right (-25.0% from penalties)...\n\n" + key},
      {"in part in an exam", {"ls  -l", "pwd", "cd /tmp"}, true, false,
       "\n>>> ls  -l\n -> pwd\n>>> cd /tmp\n\nAnswer only 75.0% partially right (-25.0% penalties)...\n\n\n",
       "\nls  -l\npwd\ncd /tmp\n\n>>> ls  -l\n -> pwd\n>>> cd /tmp\n\n"
       "Answer only 75.0% partially right (-25.0% from penalties)...\n\n" + key},
      {"nothing left after the penalties", {"ls -l", "a", "b", "c", "d", "e"}, false, false,
       "\n>>> ls -l\n -> a\n -> b\n -> c\n -> d\n -> e\n\nSorry, no points due to the 50.0% penalties!!!\n\n" + key,
       "\nls -l\na\nb\nc\nd\ne\n\n>>> ls -l\n -> a\n -> b\n -> c\n -> d\n -> e\n"
       "Sorry, no points due to the penalties!!! (50.0% lost)\n\n" + key},
      {"wrong", {"pwd"}, false, false,
       "\n -> pwd\n\nWrong Answer!!!\n\n" + key,
       "\npwd\n\n -> pwd\nWrong Answer!!!\n\n" + key},
      {"wrong with a class list", {"pwd"}, false, true,
       "\n -> pwd\n\nWrong Answer!!!\n\n\n",
       "\npwd\n\n -> pwd\nWrong Answer!!!\n\n" + key},
      {"skipped", {}, false, false,
       "\nDon't you even try?\n\n" + key + "\n",
       "\nDon't you even try?\n\n" + key + "\n"},
      {"skipped in an exam", {}, true, false,
       "\nDon't you even try? Question moved to the end of the queue...\n\n",
       "\nDon't you even try? Question moved to the end of the queue...\n\n"},
      {"skipped with a class list", {}, false, true,
       "\nDon't you even try?\n\n",
       "\nDon't you even try?\n\n"},
  };
  // Two expected lines: the first accepts ls -l or ls -la, the second cd /tmp; extra lines such as
  // pwd cost penalties, as the 75.0% case shows.
  Obj_Block question;
  question.writtenAnswers = {{"ls -l", "ls -la"}, {"cd /tmp"}};
  // The lines as they reach the verdict: how the window hands them in is
  // the engine's to test.
  ExamPresentation handedInAsTyped = kWindowPresentation;
  // Keeps typed blanks, so "cd  /tmp" with two spaces reaches the judge as typed, and the "right"
  // case still counts it as right.
  handedInAsTyped.collapseTypedBlanks = false;
  for (const Case& c : cases) {
    settings.examMode = c.exam;
    settings.studentsFile = c.students ? "class.txt" : "";
    // Built for each case, because each case changes the exam and class-list settings.
    const ExamEngine asTyped{handedInAsTyped, settings, {}, "", 1, timing};
    // Judged with the window's layout; unlike the screen, the report puts the verdict line
    // directly after the judged lines.
    const VerdictTexts texts = writtenVerdictTexts(asTyped.judgeWritten(question, c.typed), kWindowWrittenLayout);
    EXPECT_EQ(texts.screen, c.screen) << c.name;
    EXPECT_EQ(texts.report, c.report) << c.name;
  }
}

TEST_F(WindowTextsTest, QuestionTextGetsABlankAndTheStudentsName) {
  EXPECT_EQ(questionTextFor("2+2?", ""), "2+2? ");
  // A name goes on its own line, ended by a colon, before the text and its trailing space.
  EXPECT_EQ(questionTextFor("2+2?", "Ana Luisa"), "Ana Luisa:\n2+2? ");
  EXPECT_EQ(questionTextFor("2+2?", "Zé"), "Zé:\n2+2? ");
}

TEST_F(WindowTextsTest, ReportBlocksOfAQuestion) {
  EXPECT_EQ(reportPointsBlock("Arithmetic", "80.0%\n4/5 done", true),
            "Info:\nArithmetic\n\nTotal Points: 80.0%\n4/5 done\n\n\n");
  // An empty info still gets its heading, followed by blank lines.
  EXPECT_EQ(reportPointsBlock("", "1.0%", true), "Info:\n\n\nTotal Points: 1.0%\n\n\n");
  // With the info hidden, the block starts at the blank line before the points.
  EXPECT_EQ(reportPointsBlock("Arithmetic", "1.0%", false), "\nTotal Points: 1.0%\n\n\n");
  EXPECT_EQ(windowInfoBlock(""), "");
  EXPECT_EQ(windowInfoBlock("stamp - Exited the Window.\n"), "Window Info:\nstamp - Exited the Window.\n\n");
}

TEST_F(WindowTextsTest, TheClosingGradeCarriesNoGainOfTheLastQuestion) {
  // The "(+3.75%)" gain on the first line is dropped, and the grade is formatted again from 26.25.
  EXPECT_EQ(closingPointsText(26.25, "26.25% (+3.75%)\n22/22 done (6/22 right) in 95.22 secs..."),
            "26.25%\n22/22 done (6/22 right) in 95.22 secs...");
  EXPECT_EQ(closingPointsText(20, "20.0%\n3/4 done (1/4 right) in 5.0 secs..."),
            "20.0%\n3/4 done (1/4 right) in 5.0 secs...");
  // An empty points text gives an empty grade.
  EXPECT_EQ(closingPointsText(0, ""), "");
}

TEST_F(WindowTextsTest, ClosingTextWithAndWithoutHiScores) {
  // With no points text the closing text shows 0%, and without hi-scores it goes straight on to
  // Finito.
  EXPECT_EQ(windowClosingText("2024-01-02 03:04:05", "", std::nullopt),
            "Ended at: 2024-01-02 03:04:05\n\nTotal Points: 0%\nFinito\nBye Bye!!!\n\n");
  EXPECT_EQ(windowClosingText("T", "100.0%\n5/5 done", "Hi-Scores (Right/Done):\n1/1\t- ANA (0 skipped)...\n"),
            "Ended at: T\n\nTotal Points: 100.0%\n5/5 done\n\nHi-Scores (Right/Done):\n1/1\t- ANA (0 skipped)...\n\n"
            "Finito\nBye Bye!!!\n\n");
}

}  // namespace
}  // namespace qm
