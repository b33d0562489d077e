/*
 * Tests the terminal question loop with scripted keys and a fake steady clock. They check what it
 * prints, what goes into the run text and the temporary report, what is counted, and what is
 * queued for retry. SetUp resets global state and installs a key source that pops from a deque,
 * plus a clock that advances on each read; TearDown removes both. pass runs one loop over
 * questionList with stdout captured.
 */
#include "session/console_questions.h"

#include <gtest/gtest.h>

#include <deque>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_list.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "session/console_keys.h"
#include "session/students.h"
#include "support/temp_dir.h"
#include "support/test_questions.h"
#include "util/clock.h"
#include "util/files.h"

namespace qm {
namespace {

using Keys = std::deque<KeySequence>;

using qmtest::choiceQuestion;
using qmtest::writtenQuestion;

// One key per character, for the reader of written answers.
KeySequence typed(const std::string& text) { return KeySequence(text.begin(), text.end()); }

class ConsoleQuestionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    loadedConfig().clear();
    questionList().clear();
    retryQuestions().clear();
    resetStudentsForTests();
    RunSettings& run = runSettings();
    run.guiMode = false;
    run.shuffleOptions = false;
    ExamFileStrings& files = examFiles();
    files.currentPassword = files.defaultPassword;
    files.reportPassword = reportPasswordFor(files.defaultPassword);
    files.currentFile = dir.file("exam.txt");
    sessionTexts().startStamp = "20260102_030405";
    // Every progress line is made one and a half seconds after the last.
    setSteadyClockForTests([this] { return clock += 1'500'000'000; });
    setConsoleKeySourceForTests([this] {
      // An empty queue yields an empty sequence, which the loop reads as end of input.
      if (keys.empty()) return KeySequence{};
      KeySequence next = keys.front();
      keys.pop_front();
      return next;
    });
  }
  void TearDown() override {
    setConsoleKeySourceForTests(nullptr);
    setSteadyClockForTests(nullptr);
  }

  // One pass; returns what it printed.
  std::string pass() {
    testing::internal::CaptureStdout();
    runConsoleQuestions(total, done, right, static_cast<int32_t>(questionList().size()), timing, runText);
    return testing::internal::GetCapturedStdout();
  }

  qmtest::TempDir dir;
  Keys keys;
  int64_t clock = 0;
  double total = 0;
  int32_t done = 0, right = 0;
  RunTiming timing;
  // Starts non-empty, so tests can check that a pass only appends.
  std::string runText = "Loading...\n[Q][E]\n";
};

TEST_F(ConsoleQuestionsTest, ProgressAndPointsLines) {
  // 36.271999999 s minus 1.0 s gives 35.27 with two decimals.
  RunTiming t{1'000'000'000, 36'271'999'999};
  EXPECT_EQ(formatProgressLine(4, 4, 0, 10, t), "4/10 done (4/10 right) in 35.27 secs...");
  EXPECT_EQ(formatProgressLine(5, 4, 1, 10, {0, 41'000'000'000}), "5/10 done (4/10 right, 1 skipped) in 41.0 secs...");
  // 59.499 s prints as 59.50 yet gets no minute tag; 59.5 s rounds to a minute and gets "
  // [01:00]".
  EXPECT_EQ(formatProgressLine(1, 0, 0, 2, {0, 59'499'000'000}), "1/2 done (0/2 right) in 59.50 secs...");
  EXPECT_EQ(formatProgressLine(1, 0, 0, 2, {0, 59'500'000'000}), "1/2 done (0/2 right) in 59.50 secs... [01:00]");
  EXPECT_EQ(formatPointsLine(40, 0), "Total Points: 40.0%\n");
  EXPECT_EQ(formatPointsLine(46.666666, 6.666666), "Total Points: 46.67% (+6.67%)\n");
  EXPECT_EQ(formatPointsLine(0.005, 0.005), "Total Points: 0.01% (+0.01%)\n");
}

TEST_F(ConsoleQuestionsTest, ChoiceQuestionScreensAndRunText) {
  questionList() = {choiceQuestion("Capital?", {"Paris"}, {"Rome", "Oslo"}, 40)};
  // A space shows the page, then "1" picks Paris, the first option, since shuffling is off.
  keys = {{' '}, {'1'}};
  const std::string out = pass();
  const std::string closing =
      "Capital?\n\n1.[Paris]\n2. Rome\n3. Oslo\n\nRight Answer!!!\n\nTotal Points: 40.0% (+40.0%)\n"
      "1/1 done (1/1 right) in 1.50 secs...";
  EXPECT_EQ(out, "\033[2J\033[H\033[3JCapital?\n\n1. Paris\n2. Rome\n3. Oslo\n\033[2J\033[H" + closing + "\n");
  // The run text gets the page before the verdict, while the screen is cleared between them.
  EXPECT_EQ(runText, "Loading...\n[Q][E]\n\n\n\nCapital?\n\n1. Paris\n2. Rome\n3. Oslo\n\n\n" + closing + "\n");
  EXPECT_EQ(total, 40);
  EXPECT_TRUE(retryQuestions().empty());
}

TEST_F(ConsoleQuestionsTest, WhatIsQueuedAndCounted) {
  struct Case {
    const char* name;
    bool exam;
    KeySequence key;
    bool queued;
    int32_t done, right;
  };
  // Practice queues wrong and skipped answers. Exam mode queues only the skip made with an arrow
  // key sequence, which is not counted as done.
  const Case cases[] = {
      {"practice right", false, {'1'}, false, 1, 1},  {"practice wrong", false, {'2'}, true, 1, 0},
      {"practice skip", false, {'0'}, true, 1, 0},    {"exam right", true, {'1'}, false, 1, 1},
      {"exam wrong", true, {'2'}, false, 1, 0},       {"exam skip", true, {27, 91, 65}, true, 0, 0},
  };
  for (const Case& c : cases) {
    runSettings().examMode = c.exam;
    retryQuestions().clear();
    done = right = 0;
    questionList() = {choiceQuestion("Q", {"a"}, {"b"}, 100)};
    keys = {{' '}, c.key};
    pass();
    EXPECT_EQ(retryQuestions().size(), c.queued ? 1u : 0u) << c.name;
    EXPECT_EQ(done, c.done) << c.name;
    EXPECT_EQ(right, c.right) << c.name;
  }
}

TEST_F(ConsoleQuestionsTest, FlashCardIsCountedOnceAndNeverQueued) {
  for (bool exam : {false, true}) {
    runSettings().examMode = exam;
    retryQuestions().clear();
    done = 0;
    questionList() = {choiceQuestion("Say hi", {"hi"}, {}, 100)};
    // "x" names no option, yet the card counts as done and skipped, never as queued.
    keys = {{' '}, {'x'}};
    const std::string out = pass();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(retryQuestions().empty());
    EXPECT_NE(out.find("1/1 done (0/1 right, 1 skipped)"), std::string::npos) << out;
    EXPECT_EQ(out.find("moved to the end"), std::string::npos);
    EXPECT_EQ(out.find(" done (", out.find(" done (") + 1), std::string::npos);  // one progress line
  }
}

TEST_F(ConsoleQuestionsTest, QuestionWithoutOptions) {
  runSettings().writeReport = true;
  // Without options nothing is judged, and no enciphered temporary report is written.
  questionList() = {choiceQuestion("Read this", {}, {}, 100)};
  keys = {{' '}, {'1'}};
  const std::string out = pass();
  EXPECT_TRUE(out.ends_with("Read this\n\n\033[2J\033[H1/1 done (0/1 right, 1 skipped) in 1.50 secs...\n")) << out;
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(retryQuestions().empty());
  EXPECT_FALSE(fileExists(examFiles().currentFile + ".temp.startedAt.20260102_030405.report.qm"));

  // After a failed window launch it is shown and not counted at all.
  runSettings().guiMode = true;
  done = 0;
  keys = {{' '}, {'1'}};
  EXPECT_EQ(pass().find(" done ("), std::string::npos);
  EXPECT_EQ(done, 0);
}

TEST_F(ConsoleQuestionsTest, EmptyQuestionIsNotAsked) {
  runSettings().writeReport = true;
  questionList() = {choiceQuestion("", {"a"}, {"b"}, 0)};
  // No keys are needed, since an empty question is not asked.
  keys = {};
  EXPECT_EQ(pass(), "\n");
  // Three newlines mark the pass and one more stands for the empty question.
  EXPECT_TRUE(runText.ends_with("\n\n\n\n"));
  EXPECT_EQ(done, 0);
  EXPECT_EQ(readFileToString(examFiles().currentFile + ".temp.startedAt.20260102_030405.report"), runText);
}

TEST_F(ConsoleQuestionsTest, EmptyListStillMarksThePass) {
  pass();
  EXPECT_EQ(runText, "Loading...\n[Q][E]\n\n\n\n");
}

TEST_F(ConsoleQuestionsTest, WrittenAnswerEarnsItsOwnPoints) {
  runSettings().retryMode = false;
  questionList() = {writtenQuestion("Two commands", {{"ls"}, {"pwd"}}, 30), choiceQuestion("Q", {"a"}, {"b"}, 70)};
  keys = {{' '}, typed("ls\n"), typed("cd\nx\n"), {10}, {' '}, {'1'}};
  const std::string out = pass();
  // One of two lines and one line too many: half of 30, less a quarter of it.
  EXPECT_NE(out.find("Answer only 25.0% partially right (-25.0% penalties)..."), std::string::npos) << out;
  // 25% of 30 points is 7.50; the second question adds its full 70, for 77.50.
  EXPECT_NE(out.find("Total Points: 7.50% (+7.50%)\n1/2 done (0/2 right) in 1.50 secs..."), std::string::npos);
  EXPECT_NE(out.find("Total Points: 77.50% (+70.0%)\n2/2 done (1/2 right) in 3.0 secs..."), std::string::npos);
  EXPECT_DOUBLE_EQ(total, 77.5);
}

TEST_F(ConsoleQuestionsTest, InfoAndLinkOnlyOutsideExamsAndClassLists) {
  auto q = choiceQuestion("Q", {"a"}, {"b"}, 100);
  q->info = "More here";
  q->link = "http://example.org";
  struct Case {
    bool exam, students, shown;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    runSettings().examMode = c.exam;
    // An empty --students entry counts as no class list.
    loadedConfig()["--students"] = c.students ? "class.txt" : "";
    questionList() = {q};
    keys = {{' '}, {'1'}};
    const std::string out = pass();
    EXPECT_EQ(out.find("Info: \nMore here\n\nLink: http://example.org\n\nTotal Points") != std::string::npos, c.shown);
  }
}

TEST_F(ConsoleQuestionsTest, ClassListNamesAndCounts) {
  loadedConfig()["--students"] = "class.txt";
  studentsList().names = {"Ana"};
  questionList() = {choiceQuestion("Q1", {"a"}, {"b"}, 50), writtenQuestion("Q2", {{"x"}}, 50)};
  keys = {{' '}, {'1'}, {' '}, typed("y\n\n")};
  const std::string out = pass();
  EXPECT_NE(out.find("\033[3JAna:\nQ1\n\n1. a\n2. b\n"), std::string::npos) << out;
  // The name appears twice: once before a question that has wrong options, once ahead of the
  // verdict.
  EXPECT_NE(out.find("\033[2J\033[HAna:\nAna:\nQ1\n\n"), std::string::npos);
  EXPECT_NE(out.find("\033[3JAna:\nQ2\n\n"), std::string::npos);
  EXPECT_EQ(studentDone()["Ana"], 2);
  EXPECT_EQ(studentRight()["Ana"], 1);
  // The key goes to the report only.
  EXPECT_EQ(out.find("The correct answer was"), std::string::npos);
  EXPECT_NE(runText.find("The correct answer was:\n\n -> x\n"), std::string::npos);
}

TEST_F(ConsoleQuestionsTest, QuitEndsThePassWithoutRecordingTheQuestion) {
  questionList() = {writtenQuestion("W", {{"x"}}, 50), choiceQuestion("Q", {"a"}, {"b"}, 50)};
  // ":q!" quits the written answer, so the choice question after it is never reached.
  keys = {{' '}, typed(":q!\n:q!\n\n")};
  const std::string before = runText;
  pass();
  EXPECT_FALSE(runSettings().retryMode);
  // Only the pass marker and W's page reach the run text, with no verdict.
  EXPECT_EQ(runText, before + "\n\n\nW\n\n");
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(keys.empty());
}

TEST_F(ConsoleQuestionsTest, EndOfInputInEveryWaitEndsTheRun) {
  // Input ends at the first wait, at the choice key, and in the middle of a written answer.
  const std::vector<Keys> scripts = {{}, {{' '}}, {{' '}, {' '}, typed("ls")}};
  for (const Keys& script : scripts) {
    runSettings().retryMode = true;
    questionList() = {choiceQuestion("Q", {"a"}, {"b"}, 50), writtenQuestion("W", {{"x"}}, 50)};
    if (script.size() == 3) questionList() = {writtenQuestion("W", {{"x"}}, 50)};
    keys = script;
    done = 0;
    pass();
    EXPECT_FALSE(runSettings().retryMode) << script.size();
    EXPECT_EQ(done, 0) << script.size();
  }
}

TEST_F(ConsoleQuestionsTest, TemporaryReportHoldsTheWholeRunText) {
  runSettings().writeReport = true;
  const std::string temp = examFiles().currentFile + ".temp.startedAt.20260102_030405.report";
  questionList() = {choiceQuestion("Q1", {"a"}, {"b"}, 50), choiceQuestion("Q2", {"a"}, {"b"}, 50)};
  keys = {{' '}, {'2'}, {' '}, {'1'}};
  pass();
  // Outside exam mode both the plain file and its .qm form hold the whole run text.
  EXPECT_EQ(readFileToString(temp), runText);
  std::string deciphered;
  ASSERT_TRUE(decipherAndValidate(deciphered, temp + ".qm", examFiles().currentPassword, true, false));
  EXPECT_EQ(deciphered, runText);

  // A retry pass goes on rewriting it with everything so far.
  questionList() = retryQuestions();
  retryQuestions().clear();
  keys = {{' '}, {'1'}};
  pass();
  EXPECT_EQ(readFileToString(temp), runText);
}

TEST_F(ConsoleQuestionsTest, ExamModeWritesTheTemporaryReportEncipheredOnly) {
  runSettings().examMode = runSettings().writeReport = true;
  const std::string temp = examFiles().currentFile + ".temp.startedAt.20260102_030405.report";
  questionList() = {choiceQuestion("Q1", {"a"}, {"b"}, 100)};
  keys = {{' '}, {'0'}};
  pass();
  // In exam mode only the .qm form exists, and it deciphers to the run text.
  EXPECT_FALSE(fileExists(temp));
  std::string deciphered;
  ASSERT_TRUE(decipherAndValidate(deciphered, temp + ".qm", examFiles().currentPassword, true, false));
  EXPECT_EQ(deciphered, runText);
}

TEST_F(ConsoleQuestionsTest, MentalModeShowsCardsWithoutPoints) {
  RunSettings& run = runSettings();
  run.mentalMode = true;
  run.retryMode = false;
  questionList() = {choiceQuestion("Q", {"a"}, {"b"}, 100), writtenQuestion("W", {{"ls"}}, 0)};
  questionList()[1]->checkWritten = false;
  // A space shows Q and "2" answers it; then a space shows W, and one more reveals its card
  // answer.
  keys = {{' '}, {'2'}, {' '}, {' '}};
  const std::string out = pass();
  EXPECT_EQ(out.find("Total Points"), std::string::npos);
  EXPECT_EQ(out.find(" done ("), std::string::npos);
  // With checkWritten off, W is shown as a card with its answer line.
  EXPECT_NE(out.find("W\n\n-> ls\n\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\033[1A"), std::string::npos);
  EXPECT_TRUE(retryQuestions().empty());
}

}  // namespace
}  // namespace qm
