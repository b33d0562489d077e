/*
 * Drives runConsoleQuestions through a real ExamEngine, with keys from a scripted deque and
 * standard output captured, and checks three things: the screens printed, the report text the
 * engine keeps, and the tallies, class list and report files it leaves. Each run() builds a fresh
 * engine and screen, but it copies the engine's report, tally and class list back into the
 * fixture. A test that calls run() more than once therefore starts each later run from the report
 * and class list of the one before. An empty key sequence from the script stands for the end of
 * standard input, which ends the run.
 */
#include "terminal/console_questions.h"

#include <gtest/gtest.h>

#include <deque>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_list.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "terminal/console_keys.h"
#include "terminal/terminal_texts.h"
#include "session/exam_engine.h"
#include "session/students.h"
#include "support/fixture_keys.h"
#include "support/temp_dir.h"
#include "support/test_questions.h"
#include "util/clock.h"
#include "util/files.h"

namespace qm {
namespace {

using Keys = std::deque<KeySequence>;

using qmtest::choiceQuestion;
using qmtest::writtenQuestion;

// All of `text` goes into one key sequence, as fast typing or a script would send it; the line
// editor takes such a sequence code by code.
KeySequence typed(const std::string& text) { return KeySequence(text.begin(), text.end()); }

class ConsoleQuestionsTest : public ::testing::Test {
 protected:
  // Global state is reset before the settings and files are set up. Options are not shuffled, so
  // they show in file order and '1' chooses the first right option.
  void SetUp() override {
    initGlobalState();
    questions.clear();
    settings = RunSettings{};
    settings.shuffleOptions = false;
    files = qmtest::fixtureKeys();
    // The report password is derived from the fixture's default password, so the enciphered
    // reports can be read back with files.currentPassword.
    files.reportPassword = reportPasswordFor(files, files.defaultPassword);
    files.currentFile = dir.file("exam.txt");
    // Every progress line is made one and a half seconds after the last.
    clocks.steadyNanoseconds = [this] { return clock += 1'500'000'000; };
  }

  // Once the script is used up this returns an empty sequence, which every wait takes as the end
  // of input. A test can count the keys left over to learn how many waits the run reached.
  KeySequence nextScriptedKey() {
    if (keys.empty()) return KeySequence{};
    KeySequence next = keys.front();
    keys.pop_front();
    return next;
  }

  // Asks the questions of `questions` until none is left or the keys run
  // out; returns what it printed.
  std::string run() {
    testing::internal::CaptureStdout();
    // The engine starts its report from runText and counts every question in the list, including
    // ones with no text.
    ExamEngine engine(kTerminalPresentation, settings, questions, runText, static_cast<int32_t>(questions.size()),
                      timing,
                      ExamRunState{.classList = classList,
                                   .startStamp = "20260102_030405",
                                   .uploads = {},
                                   .clocks = clocks,
                                   .files = files});
    // A terminal that takes screen-control codes, of no known size.
    TerminalView terminal;
    terminal.pageControls = true;
    // A default PageGuard takes every key at once. runText is handed to the screen as what is
    // already shown, so a redraw would repeat it.
    ConsoleScreen screen(terminal, PageGuard(), [this] { return nextScriptedKey(); }, runText);
    runConsoleQuestions(engine, screen);
    // The terminal calls the engine in its order, whatever the keys.
    EXPECT_EQ(engine.protocolFault(), "");
    // These are copied back so the test can inspect them. In loops they also carry the report and
    // class list into the next case.
    runText = engine.report();
    tally = engine.tally();
    classList = engine.runState().classList;
    return testing::internal::GetCapturedStdout();
  }

  qmtest::TempDir dir;
  // The run settings the test sets, as main would hand them down.
  RunSettings settings;
  // The exam in use: the fixture's keys and a file in `dir`.
  ExamInUse files;
  QuestionList questions;
  Keys keys;
  // Each read of the steady clock adds 1.5e9 nanoseconds. The first progress line shows 1.50 secs
  // and the second 3.0, as traced in WrittenAnswerEarnsItsOwnPoints.
  int64_t clock = 0;
  Clocks clocks = systemClocks();
  ExamTally tally;
  StudentsList classList;
  RunTiming timing;
  // The three newlines the engine adds when a pass begins follow this text even with no questions
  // (EmptyListStillMarksThePass).
  std::string runText = "Loading...\n[Q][E]\n";
};

TEST_F(ConsoleQuestionsTest, ChoiceQuestionScreensAndRunText) {
  questions = {choiceQuestion("Capital?", {"Paris"}, {"Rome", "Oslo"}, 40)};
  // The blank opens the question page, and '1' chooses "Paris", the first option.
  keys = {{' '}, {'1'}};
  const std::string out = run();
  const std::string closing =
      "Capital?\n\n1.[Paris]\n2. Rome\n3. Oslo\n\nRight Answer!!!\n\nTotal Points: 40.0% (+40.0%)\n"
      "1/1 done (1/1 right) in 1.50 secs...";
  // The question page is written after clearing the screen and its scrollback (\033[3J). The
  // verdict page clears only the screen, then marks the right option in brackets.
  EXPECT_EQ(out, "\033[2J\033[H\033[3JCapital?\n\n1. Paris\n2. Rome\n3. Oslo\n\033[2J\033[H" + closing + "\n");
  // The report keeps both pages without the control codes, with blank lines where the screen was
  // cleared.
  EXPECT_EQ(runText, "Loading...\n[Q][E]\n\n\n\nCapital?\n\n1. Paris\n2. Rome\n3. Oslo\n\n\n" + closing + "\n");
  EXPECT_EQ(tally.totalPoints, 40);
}

// A question that comes back is asked again in the next pass: its page shows
// again once the student presses a key. A skip that comes back is not done
// yet.
TEST_F(ConsoleQuestionsTest, WhatComesBackAndIsCounted) {
  struct Case {
    const char* name;
    bool exam;
    KeySequence key;
    bool again;
    int32_t done, right;
  };
  const Case cases[] = {
      {"practice right", false, {'1'}, false, 1, 1},  {"practice wrong", false, {'2'}, true, 1, 0},
      {"practice skip", false, {'0'}, true, 0, 0},    {"exam right", true, {'1'}, false, 1, 1},
      {"exam wrong", true, {'2'}, false, 1, 0},       {"exam skip", true, {27, 91, 65}, true, 0, 0},
  };
  for (const Case& c : cases) {
    settings.examMode = c.exam;
    settings.retryMode = true;
    questions = {choiceQuestion("Q", {"a"}, {"b"}, 100)};
    // The last blank is read only if the question is asked again, so an empty script means it came
    // back.
    keys = {{' '}, c.key, {' '}};
    const std::string out = run();
    EXPECT_EQ(keys.empty(), c.again) << c.name;
    // The options listed at two different places means the page was shown twice.
    EXPECT_EQ(out.find("1. a\n2. b\n") != out.rfind("1. a\n2. b\n"), c.again) << c.name;
    EXPECT_EQ(tally.done, c.done) << c.name;
    EXPECT_EQ(tally.right, c.right) << c.name;
  }
}

TEST_F(ConsoleQuestionsTest, FlashCardIsCountedOnceAndNeverAskedAgain) {
  for (bool exam : {false, true}) {
    settings.examMode = exam;
    questions = {choiceQuestion("Say hi", {"hi"}, {}, 100)};
    // 'x' is no digit and chooses nothing, yet the card counts as done and skipped. The last blank
    // is never read.
    keys = {{' '}, {'x'}, {' '}};
    const std::string out = run();
    EXPECT_EQ(tally.done, 1);
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_NE(out.find("1/1 done (0/1 right, 1 skipped)"), std::string::npos) << out;
    EXPECT_EQ(out.find("moved to the end"), std::string::npos);
    // The search for a second " done (" starts just after the first match and finds nothing.
    EXPECT_EQ(out.find(" done (", out.find(" done (") + 1), std::string::npos);  // one progress line
  }
}

// A question without options is an information page: a key goes on from
// it, it is read, worth nothing, and recorded as such, never skipped.
TEST_F(ConsoleQuestionsTest, AnInformationPageIsReadAtAKey) {
  settings.writeReport = true;
  questions = {choiceQuestion("Read this", {}, {}, 100)};
  // '1' only reads the page; any key would. The last blank is left over.
  keys = {{' '}, {'1'}, {' '}};
  const std::string out = run();
  const std::string read =
      "Read this\n\nInformation page: nothing to answer...\n\nTotal Points: 0.0%\n"
      "1/1 done (0/1 right, 1 information page) in 1.50 secs...\n";
  EXPECT_TRUE(out.ends_with("Read this\n\n\033[2J\033[H" + read)) << out;
  EXPECT_TRUE(runText.ends_with("Read this\n\n\n\n" + read)) << runText;
  EXPECT_EQ(tally.done, 1);
  EXPECT_EQ(tally.information, 1);
  EXPECT_EQ(tally.skipped, 0);
  EXPECT_EQ(tally.totalPoints, 0);
  EXPECT_EQ(keys.size(), 1u);
  // writeReport with the fixture's start stamp leaves an enciphered temporary report once an
  // answer is shown.
  EXPECT_TRUE(fileExists(files.currentFile + ".temp.startedAt.20260102_030405.report.qm"));
}

TEST_F(ConsoleQuestionsTest, EmptyQuestionIsNotAsked) {
  settings.writeReport = true;
  // A question with no text is of the no-text kind. It prints only a newline and waits for no key.
  questions = {choiceQuestion("", {"a"}, {"b"}, 0)};
  keys = {};
  EXPECT_EQ(run(), "\n");
  EXPECT_TRUE(runText.ends_with("\n\n\n\n"));
  EXPECT_EQ(tally.done, 0);
  // Outside an exam the plain temporary report matches the report text.
  EXPECT_EQ(readFileToString(files.currentFile + ".temp.startedAt.20260102_030405.report"), runText);
}

TEST_F(ConsoleQuestionsTest, EmptyListStillMarksThePass) {
  run();
  EXPECT_EQ(runText, "Loading...\n[Q][E]\n\n\n\n");
}

TEST_F(ConsoleQuestionsTest, WrittenAnswerEarnsItsOwnPoints) {
  settings.retryMode = false;
  questions = {writtenQuestion("Two commands", {{"ls"}, {"pwd"}}, 30), choiceQuestion("Q", {"a"}, {"b"}, 70)};
  // "ls\n" and "cd\nx\n" give three lines, and the lone Enter ends the answer. Then the blank and
  // '1' answer Q.
  keys = {{' '}, typed("ls\n"), typed("cd\nx\n"), {10}, {' '}, {'1'}};
  const std::string out = run();
  // One of two lines and one line too many: half of 30, less a quarter of it.
  EXPECT_NE(out.find("Answer only 25.0% partially right (-25.0% penalties)..."), std::string::npos) << out;
  // 25% of 30 points is 7.50, which is the total after the first question.
  EXPECT_NE(out.find("Total Points: 7.50% (+7.50%)\n1/2 done (0/2 right) in 1.50 secs..."), std::string::npos);
  // Adding Q's 70 gives 77.50. The clock's second read gives 3.0 secs.
  EXPECT_NE(out.find("Total Points: 77.50% (+70.0%)\n2/2 done (1/2 right) in 3.0 secs..."), std::string::npos);
  EXPECT_DOUBLE_EQ(tally.totalPoints, 77.5);
}

TEST_F(ConsoleQuestionsTest, InfoAndLinkOnlyOutsideExamsAndClassLists) {
  auto q = choiceQuestion("Q", {"a"}, {"b"}, 100);
  q->info = "More here";
  q->link = "http://example.org";
  struct Case {
    bool exam, students, shown;
  };
  // Info and link show only in practice without a class list. An exam or a class list hides them.
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    settings.examMode = c.exam;
    settings.studentsFile = c.students ? "class.txt" : "";
    questions = {q};
    keys = {{' '}, {'1'}};
    const std::string out = run();
    EXPECT_EQ(out.find("Info: \nMore here\n\nLink: http://example.org\n\nTotal Points") != std::string::npos, c.shown);
  }
}

TEST_F(ConsoleQuestionsTest, ClassListNamesAndCounts) {
  settings.studentsFile = "class.txt";
  classList.names = {"Ana"};
  questions = {choiceQuestion("Q1", {"a"}, {"b"}, 50), writtenQuestion("Q2", {{"x"}}, 50)};
  keys = {{' '}, {'1'}, {' '}, typed("y\n\n")};
  const std::string out = run();
  // With a class list, each question page opens with the student's name.
  EXPECT_NE(out.find("\033[3JAna:\nQ1\n\n1. a\n2. b\n"), std::string::npos) << out;
  // The verdict page of a choice shows the name twice: askChoice prints it before the verdict, and
  // again with it when terminalEntryOne is off.
  EXPECT_NE(out.find("\033[2J\033[HAna:\nAna:\nQ1\n\n"), std::string::npos);
  EXPECT_NE(out.find("\033[3JAna:\nQ2\n\n"), std::string::npos);
  EXPECT_EQ(classList.done["Ana"], 2);
  EXPECT_EQ(classList.right["Ana"], 1);
  // The key goes to the report only.
  EXPECT_EQ(out.find("The correct answer was"), std::string::npos);
  EXPECT_NE(runText.find("The correct answer was:\n\n -> x\n"), std::string::npos);
}

TEST_F(ConsoleQuestionsTest, QuitEndsTheRunWithoutRecordingTheQuestion) {
  questions = {writtenQuestion("W", {{"x"}}, 50), choiceQuestion("Q", {"a"}, {"b"}, 50)};
  // Two ":q!" lines and the ending Enter make the engine quit. The run stops before Q, leaving its
  // opening blank unread.
  keys = {{' '}, typed(":q!\n:q!\n\n"), {' '}};
  const std::string before = runText;
  run();
  EXPECT_TRUE(settings.retryMode);  // the engine only reads the settings
  // Only the written question's page reached the report; its answer is not recorded.
  EXPECT_EQ(runText, before + "\n\n\nW\n\n");
  EXPECT_EQ(tally.done, 0);
  EXPECT_EQ(keys.size(), 1u);
}

TEST_F(ConsoleQuestionsTest, EndOfInputInEveryWaitEndsTheRun) {
  // Input ends at the first key wait, at the choice wait, and inside a written answer typed
  // without Enter.
  const std::vector<Keys> scripts = {{}, {{' '}}, {{' '}, {' '}, typed("ls")}};
  for (const Keys& script : scripts) {
    settings.retryMode = true;
    questions = {choiceQuestion("Q", {"a"}, {"b"}, 50), writtenQuestion("W", {{"x"}}, 50)};
    // The third script opens only the written question, so "ls" reaches the line editor.
    if (script.size() == 3) questions = {writtenQuestion("W", {{"x"}}, 50)};
    keys = script;
    run();
    EXPECT_TRUE(settings.retryMode) << script.size();
    EXPECT_EQ(tally.done, 0) << script.size();
  }
}

TEST_F(ConsoleQuestionsTest, TemporaryReportHoldsTheWholeRunText) {
  settings.writeReport = true;
  const std::string temp = files.currentFile + ".temp.startedAt.20260102_030405.report";
  questions = {choiceQuestion("Q1", {"a"}, {"b"}, 50), choiceQuestion("Q2", {"a"}, {"b"}, 50)};
  // Q1 wrong, Q2 right; then Q1 again, right, in a pass of its own.
  keys = {{' '}, {'2'}, {' '}, {'1'}, {' '}, {'1'}};
  run();
  EXPECT_TRUE(keys.empty());
  // The second pass begins with its newlines and Q1's page after the first pass's progress line.
  EXPECT_NE(runText.find("2/2 done (1/2 right) in 3.0 secs...\n\n\n\nQ1\n"), std::string::npos) << runText;
  EXPECT_EQ(readFileToString(temp), runText);
  std::string deciphered;
  // The enciphered copy holds the same text as the plain one.
  ASSERT_TRUE(decipherAndValidate(files, deciphered, temp + ".qm", files.currentPassword, true, false));
  EXPECT_EQ(deciphered, runText);
}

TEST_F(ConsoleQuestionsTest, ExamModeWritesTheTemporaryReportEncipheredOnly) {
  settings.examMode = settings.writeReport = true;
  const std::string temp = files.currentFile + ".temp.startedAt.20260102_030405.report";
  questions = {choiceQuestion("Q1", {"a"}, {"b"}, 100)};
  keys = {{' '}, {'0'}};
  run();
  // In exam mode no plain temporary report is written.
  EXPECT_FALSE(fileExists(temp));
  std::string deciphered;
  ASSERT_TRUE(decipherAndValidate(files, deciphered, temp + ".qm", files.currentPassword, true, false));
  // The skipped question comes back: its pass had begun when input ended.
  EXPECT_EQ(deciphered + "\n\n\n", runText);
}

TEST_F(ConsoleQuestionsTest, MentalModeShowsCardsWithoutPoints) {
  settings.mentalMode = true;
  settings.retryMode = false;
  questions = {choiceQuestion("Q", {"a"}, {"b"}, 100), writtenQuestion("W", {{"ls"}}, 0)};
  questions[1]->checkWritten = false;
  // Each card takes a blank to open and a key to show its answer, so the fifth key is left.
  keys = {{' '}, {'2'}, {' '}, {' '}, {' '}};
  const std::string out = run();
  EXPECT_EQ(out.find("Total Points"), std::string::npos);
  EXPECT_EQ(out.find(" done ("), std::string::npos);
  EXPECT_NE(out.find("W\n\n-> ls\n\n"), std::string::npos) << out;
  // Mental mode prints a cursor-up code after the card's answer.
  EXPECT_NE(out.find("\033[1A"), std::string::npos);
  EXPECT_EQ(keys.size(), 1u);
}

// From ten options on, the option's number is typed and handed in with
// Enter: the digits show as typed, Backspace takes one back, and a number
// no option has (or none) chooses nothing.
TEST_F(ConsoleQuestionsTest, TenOptionsOrMoreAreChosenByTheirNumberAndEnter) {
  settings.retryMode = false;
  struct Case {
    const char* name;
    std::vector<KeySequence> keys;
    std::string echoed, verdict;
  };
  const std::string prompt(kOptionNumberPrompt);
  const Case cases[] = {
      {"twelve", {{'1'}, {'2'}, {10}}, "12", "12.[right]\n\nRight Answer!!!"},
      {"one", {{'1'}, {10}}, "1", "1. w1 \033[31mWrong!\033[0m\n"},
      {"mended with Backspace", {{'1'}, {'3'}, {127}, {'2'}, {10}}, "13\b \b2", "Right Answer!!!"},
      {"Backspace with nothing typed", {{127}, {'2'}, {10}}, "2", "2. w2 \033[31mWrong!\033[0m\n"},
      {"letters and arrows choose nothing", {{'x'}, {27, '[', 'A'}, {'1'}, {'2'}, {10}}, "12", "Right Answer!!!"},
      {"Enter alone", {{10}}, "", "Don't you even try?"},
      {"no more digits than the last number has", {{'9'}, {'9'}, {'9'}, {10}}, "99", "Don't you even try?"},
      {"zero", {{'0'}, {10}}, "0", "Don't you even try?"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> wrong;
    // Eleven wrong options and one right make twelve, enough to be chosen by number.
    for (int i = 1; i <= 11; ++i) wrong.push_back("w" + std::to_string(i));
    auto question = choiceQuestion("Which?", {"right"}, wrong, 100);
    // The right option comes last in file order, so it is option 12.
    std::vector<bool> rightLast(11, false);
    rightLast.push_back(true);
    question->rightInFileOrder = RightFlags(rightLast);
    questions = {question};
    keys = {{' '}};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    const std::string out = run();
    // The digits echo right after the prompt, and the screen is cleared once Enter hands the
    // number in.
    EXPECT_NE(out.find("11. w11\n12. right\n" + prompt + c.echoed + "\033[2J\033[H"), std::string::npos)
        << c.name << "\n" << out;
    EXPECT_NE(out.find(c.verdict), std::string::npos) << c.name << "\n" << out;
    EXPECT_TRUE(keys.empty()) << c.name;
  }
}

// Nine options keep the single key: "1" chooses at once.
TEST_F(ConsoleQuestionsTest, NineOptionsKeepTheSingleKey) {
  settings.retryMode = false;
  // One right and eight wrong make nine options, still chosen by one digit key.
  questions = {choiceQuestion("Which?", {"a"}, {"b", "c", "d", "e", "f", "g", "h", "i"}, 100)};
  keys = {{' '}, {'1'}};
  const std::string out = run();
  EXPECT_EQ(out.find(std::string(kOptionNumberPrompt)), std::string::npos) << out;
  EXPECT_NE(out.find("1.[a]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Right Answer!!!"), std::string::npos) << out;
}

// The opening lines name each question whose options an 80x24 terminal
// cannot show at once, before "Ready!".
TEST_F(ConsoleQuestionsTest, OpeningLinesNameQuestionsWithMoreOptionsThanAScreenShows) {
  std::vector<std::string> options;
  for (int i = 1; i <= 21; ++i) options.push_back("option " + std::to_string(i));
  // Twenty wrong and one right make 21 options, which fit. tall has 22 options, and its first line
  // is longer than the note quotes. card has no wrong options and gets no note.
  const auto fits = choiceQuestion("Fits", {"r"}, std::vector<std::string>(options.begin(), options.end() - 1));
  const auto tall = choiceQuestion("A question whose first line is longer than the note quotes\nsecond", {"r"}, options);
  const auto card = choiceQuestion("Card", std::vector<std::string>(40, "right"), {});
  const std::string opening = "Loading...\n\nReady!\n\n";
  EXPECT_EQ(withManyOptionsNotes(opening, {fits, card}), opening);
  EXPECT_EQ(withManyOptionsNotes(opening, {fits, tall}),
            "Loading...\n\nThe question \"A question whose first line is longer th...\" has 22 options, more than an "
            "80x24 terminal shows at once: there they come a screenful at a time...\n\nReady!\n\n");
}

}  // namespace
}  // namespace qm
