// The terminal as students use it: the real binary in a pseudo-terminal or
// in tmux, whose screen is read back and held against the report. A window
// resized under a wrapped answer, output through `tee` and into a file,
// Ctrl+S, Backspace where nothing was typed, Latin-1 and UTF-8 both ways with
// a letter's bytes far apart, questions of ten options and more, keys meant
// for the page before in an exam, and pages taller than the terminal, also
// under TERM=dumb.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/deadline.h"
#include "support/process.h"
#include "support/report_files.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "support/terminal_locales.h"
#include "support/tmux_run.h"
#include "support/xvfb_display.h"  // programOnPath
#include "terminal/terminal_texts.h"
#include "util/files.h"

namespace {

using qmtest::PtyProcess;
using qmtest::RunOptions;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;
using qmtest::TmuxRun;

const std::string kMore(qm::kMoreLine);
const std::string kPrompt(qm::kOptionNumberPrompt);
const std::string kRightVerdict = "Totally Right Answer! (100%)";
const std::vector<std::string> kInUseInOrder = {"--terminal", "--retryOff", "--writeReport", "--shuffleQuestionsOff",
                                           "--shuffleOptionsOff"};

RunOptions sized(const TempDir& dir, unsigned short columns, unsigned short rows) {
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.terminalColumns = columns;
  options.terminalRows = rows;
  return options;
}

// The program in `dir`, started by sh with `shell` around it: "%s" stands
// for the program and its arguments.
std::vector<std::string> throughShell(const std::string& shell, const std::vector<std::string>& args) {
  std::string command = "'" + qmtest::quizmillBinary() + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  return {"/bin/sh", "-c", std::regex_replace(shell, std::regex("%s"), command)};
}

// Waits for the final report in `dir` to hold `text`.
bool reported(const TempDir& dir, const std::string& text) {
  return qmtest::waitUntil([&] { return qmtest::finalReport(dir.path()).find(text) != std::string::npos; },
                           std::chrono::seconds(60));
}

// 45 letters: a line and a half at 30 columns.
const std::string kTyped = std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN") + "12345";
// What the answer holds after three Backspaces and XYZ.
const std::string kMended = kTyped.substr(0, 42) + "XYZ";

bool tmuxMissing() { return !qmtest::programOnPath("tmux"); }

// ---- The screen shows what will be judged -------------------------------

// In tmux at 30 columns a 45-letter answer wraps; widened to 80 the answer is
// drawn again on one row, and Backspace and the letters after it land where
// the screen shows them.
TEST(WhatWillBeJudged, AnAnswerIsDrawnAgainWhenTheTerminalIsResized) {
  if (tmuxMissing()) GTEST_SKIP() << "tmux is not installed (scripts/packages.txt lists it)";
  TempDir dir;
  dir.write("exam.txt", "[Q]Type it\n[W]" + kMended + "\n");
  TmuxRun run(dir, qmtest::quizmillCommand(qmtest::withArgs({"exam.txt"}, kInUseInOrder)), 30, 20);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.readOn("Ready!")) << run.screen();
  run.type(" ");
  ASSERT_TRUE(run.waitForScreen("Type it")) << run.screen();
  run.type(kTyped);
  ASSERT_TRUE(run.waitForScreen(kTyped.substr(0, 30) + "\n" + kTyped.substr(30))) << run.screen();
  run.tmux({"resize-window", "-x", "80", "-y", "20"});
  ASSERT_TRUE(run.waitForScreen("Type it\n\n" + kTyped + "\n")) << run.screen();
  run.type("\x7f\x7f\x7f" "XYZ");
  EXPECT_TRUE(run.waitForScreen("Type it\n\n" + kMended + "\n\n")) << run.screen();
  run.type("\r\r");
  EXPECT_TRUE(reported(dir, kMended + "\n" + kRightVerdict)) << qmtest::finalReport(dir.path());
}

// The same in a pseudo-terminal given a new size (TIOCSWINSZ, SIGWINCH): the
// page and the answer are written again on a cleared screen.
TEST(WhatWillBeJudged, ANewSizeDrawsThePageAndTheAnswerAgain) {
  TempDir dir;
  dir.write("exam.txt", "[Q]Type it\n[W]" + kMended + "\n");
  StudentAtTerminal student(qmtest::quizmillCommand(qmtest::withArgs({"exam.txt"}, kInUseInOrder)), sized(dir, 30, 20));
  student.readOn("Ready!");
  student.press(" ", "Type it\r\n\r\n");
  student.press(kTyped, kTyped.substr(40));
  student.pty().resize(80, 20);
  student.expect("\033[2J\033[HType it\r\n\r\n" + kTyped);
  student.press("\x7f\x7f\x7f" "XYZ", "XYZ");
  EXPECT_NE(student.sinceLastKey().find("\b \b\b \b\b \bXYZ"), std::string::npos) << student.sinceLastKey();
  student.press("\r\r", "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  EXPECT_NE(qmtest::finalReport(dir.path()).find(kMended + "\n" + kRightVerdict), std::string::npos);
}

// Output through `| tee`, in tmux at 30 columns: Backspace over the wrap of a
// line erases where the screen shows the letters, a paste stays in its
// answer (tmux marks it, as the program asks of the keys' terminal), and the
// log holds the pages without a screen-control code.
TEST(WhatWillBeJudged, ThroughTeeTheKeysTerminalGivesTheWidthAndMarksPastes) {
  if (tmuxMissing()) GTEST_SKIP() << "tmux is not installed (scripts/packages.txt lists it)";
  TempDir dir;
  const std::string first = std::string(30, 'a') + "bcd";
  dir.write("exam.txt", "[Q]First\n[W]" + first + "\n\n[Q]Second\n[W]a\xC3\xA7\xC3\xA3o\ncora\xC3\xA7\xC3\xA3o\n\n"
                        "[Q]Third\n[1]yes\n[0]no\n\n[Q]Fourth\n[W]four\n");
  TmuxRun run(dir, throughShell("%s | tee out.log", qmtest::withArgs({"exam.txt"}, kInUseInOrder)), 30, 20);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitForScreen("Ready!")) << run.screen();
  run.type(" ");
  ASSERT_TRUE(run.waitForScreen("First")) << run.screen();
  // Back over the wrap: X, b and the 30th a go, and "abcd" is typed.
  run.type(std::string(30, 'a') + "bX\x7f\x7f\x7f" "abcd");
  EXPECT_TRUE(run.waitForScreen("First\n\n" + std::string(30, 'a') + "\nbcd\n")) << run.screen();
  run.type("\r\r");
  ASSERT_TRUE(run.waitForScreen("1/4 done (1/4 right)")) << run.screen();
  run.type(" ");
  ASSERT_TRUE(run.waitForScreen("Second")) << run.screen();
  run.tmux({"set-buffer", "a\xC3\xA7\xC3\xA3o\n\ncora\xC3\xA7\xC3\xA3o"});
  run.tmux({"paste-buffer", "-p"});
  ASSERT_TRUE(run.waitForScreen("cora\xC3\xA7\xC3\xA3o")) << run.screen();
  run.type("\r\r");
  ASSERT_TRUE(run.waitForScreen("2/4 done (2/4 right)")) << run.screen();
  run.type(" ");
  // The third question shows, unanswered, and takes its own key.
  ASSERT_TRUE(run.waitForScreen("Third\n\n1. yes\n2. no")) << run.screen();
  run.type("1");
  ASSERT_TRUE(run.waitForScreen("3/4 done (3/4 right)")) << run.screen();
  run.type(" ");
  ASSERT_TRUE(run.waitForScreen("Fourth")) << run.screen();
  run.type("four\r\r");
  ASSERT_TRUE(reported(dir, "four\n" + kRightVerdict)) << qmtest::finalReport(dir.path());
  const std::string report = qmtest::finalReport(dir.path());
  EXPECT_NE(report.find("\na\xC3\xA7\xC3\xA3o\ncora\xC3\xA7\xC3\xA3o\n" + kRightVerdict), std::string::npos) << report;
  EXPECT_NE(report.find("4/4 done (4/4 right)"), std::string::npos) << report;
  std::string log;
  ASSERT_TRUE(qmtest::waitUntil(
      [&] {
        log = qm::readFileToString(dir.file("out.log"));
        return log.find("Finito") != std::string::npos;
      },
      std::chrono::seconds(30)));
  EXPECT_EQ(log.find('\033'), std::string::npos) << log;
  EXPECT_NE(log.find("Third\n\n1. yes\n2. no\n"), std::string::npos) << log;
}

// Standard output into a file: the terminal still takes keys one by one and
// marks pastes, the echo shows there, and the file holds the pages without a
// screen-control code.
TEST(WhatWillBeJudged, OutputIntoAFileKeepsItFreeOfScreenControls) {
  TempDir dir;
  dir.write("exam.txt", "[Q]Type pwd\n[W]pwd\n");
  StudentAtTerminal student(throughShell("%s > out.txt", qmtest::withArgs({"exam.txt"}, kInUseInOrder)),
                            StudentAtTerminal::optionsFor(dir));
  ASSERT_TRUE(student.pty().waitForCanonical(false));
  student.expect("\033[?2004h");  // the paste marks, asked of the keys' terminal
  student.press(" ", "");
  student.press("pw\x7f" "wd", "pw\b \bwd");
  student.press("\r\r", "\n");
  EXPECT_EQ(student.exitStatus(), 0);
  const std::string out = qm::readFileToString(dir.file("out.txt"));
  EXPECT_EQ(out.find('\033'), std::string::npos) << out;
  // The answer was echoed on the terminal; the verdict repeats it.
  EXPECT_NE(out.find("Ready!\n\nType pwd\n\n\npwd\n\n" + kRightVerdict), std::string::npos) << out;
}

// Ctrl+S, pressed by habit to save, is a key like another: it neither
// freezes the screen nor hides the keys after it, and the terminal gets its
// flow control back at the end.
TEST(WhatWillBeJudged, CtrlSFreezesNothing) {
  TempDir dir;
  dir.write("exam.txt", "[Q]Type it\n[W]abc def\n");
  StudentAtTerminal student(dir, qmtest::withArgs({"exam.txt"}, kInUseInOrder));
  student.expect("Ready!");
  student.press(" ", "Type it\r\n\r\n");
  EXPECT_EQ(student.pty().modes().c_iflag & IXON, 0u);
  student.press("abc", "abc");
  student.press("\x13", "");
  student.press(" def", " def");
  student.press("\x11\r", "\n");
  student.press("\r", "Finito");
  EXPECT_NE(student.sinceLastKey().find(kRightVerdict), std::string::npos) << student.screen();
  EXPECT_EQ(student.exitStatus(), 0);
  EXPECT_NE(student.pty().modes().c_iflag & IXON, 0u);
  EXPECT_NE(qmtest::finalReport(dir.path()).find("abc def\n" + kRightVerdict), std::string::npos);
}

// Backspace where nothing was typed writes nothing (rxvt-unicode would move
// its cursor up a row).
TEST(WhatWillBeJudged, BackspaceWhereNothingWasTypedErasesNothing) {
  TempDir dir;
  dir.write("exam.txt", "[Q]Type pwd\n[W]pwd\n");
  StudentAtTerminal student(dir, qmtest::withArgs({"exam.txt"}, kInUseInOrder));
  student.expect("Ready!");
  student.press(" ", "Type pwd\r\n\r\n");
  student.press("\x7f\x7fp\rw\x7f\x7f", "p\r\nw");
  student.press("pwd\r\r", "Finito");
  const std::string shown = student.screen();
  EXPECT_NE(shown.find("Type pwd\n\np\nw\b \bpwd\n\n -> p\n>>> pwd\n"), std::string::npos) << shown;
  EXPECT_EQ(student.exitStatus(), 0);
}

// ---- The terminal's character set, both ways ----------------------------

// The question, the answer shown again and the information each hold a
// letter beyond ASCII; the information one that Latin-1 lacks.
const std::string kAccentedCity = "[Q]Letra: \xC3\x91.\n[W]S\xC3\xA3o Paulo\n[I]\xC3\x91" "andu \xE6\x97\xA5\n";

struct CharsetRun {
  std::string name;
  std::string locale;  // LC_ALL; the Latin-1 one is made here
  std::string keys;    // typed once the question shows
  std::vector<std::string> shown;  // on the screen from the question on, in order
  std::string reported;
};

void PrintTo(const CharsetRun& c, std::ostream* out) { *out << c.name; }

class CharsetBothWays : public ::testing::TestWithParam<CharsetRun> {};

TEST_P(CharsetBothWays, TheScreenIsInTheSetTheKeysCameIn) {
  const CharsetRun& c = GetParam();
  TempDir dir;
  dir.write("exam.txt", kAccentedCity);
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.environment["LC_ALL"] = c.locale;
  if (c.locale == qmtest::kLatin1Locale) {
    if (qmtest::latin1LocaleFolder().empty()) GTEST_SKIP() << "no Latin-1 locale can be made here";
    options.environment["LOCPATH"] = qmtest::latin1LocaleFolder();
  }
  StudentAtTerminal student(qmtest::quizmillCommand(qmtest::withArgs({"exam.txt"}, kInUseInOrder)), options);
  student.expect("Ready!");
  student.press(" ", "Letra: ");
  student.press(c.keys, "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  const std::string shown = student.screen();
  size_t at = shown.find("Letra: ");
  for (const std::string& text : c.shown) {
    const size_t found = shown.find(text, at);
    ASSERT_NE(found, std::string::npos) << "missing: " << text << "\nscreen:\n" << shown.substr(at);
    at = found + text.size();
  }
  EXPECT_NE(qmtest::finalReport(dir.path()).find(c.reported), std::string::npos) << qmtest::finalReport(dir.path());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CharsetBothWays,
    ::testing::Values(
        // A Latin-1 terminal under a Latin-1 locale: the question, the echo,
        // the answer shown again and the information, all Latin-1, a letter
        // it lacks as "?"; the report in UTF-8.
        CharsetRun{"Latin1Locale", qmtest::kLatin1Locale, "S\xE3o Paulx\r\r",
                   {"Letra: \xD1.\n\nS\xE3o Paulx\n\n -> S\xE3o Paulx\n\nWrong Answer!!!", "Info: \n\xD1" "andu ?\n"},
                   " -> S\xC3\xA3o Paulx\n"},
        // Under LANG=C the set shows with the keys: what follows them is
        // Latin-1.
        CharsetRun{"Latin1KeysUnderPlainC", "C", "S\xE3o Paulx\r\r",
                   {"Letra: \xC3\x91.\n\nS\xE3o Paulx\n\n -> S\xE3o Paulx\n\nWrong Answer!!!", "Info: \n\xD1" "andu ?\n"},
                   " -> S\xC3\xA3o Paulx\n"},
        // A UTF-8 client on a server set up for Latin-1: its letters are
        // UTF-8, and so is what follows them.
        CharsetRun{"Utf8KeysUnderLatin1", qmtest::kLatin1Locale, "S\xC3\xA3o Paulo\r\r",
                   {"Letra: \xD1.\n\nS\xC3\xA3o Paulo\n\nS\xC3\xA3o Paulo\n\n" + kRightVerdict, "Info: \n\xC3\x91" "andu \xE6\x97\xA5\n"},
                   "S\xC3\xA3o Paulo\n" + kRightVerdict}),
    [](const ::testing::TestParamInfo<CharsetRun>& info) { return info.param.name; });

// The bytes of a UTF-8 letter that come far apart (a slow link) are one
// letter: the screen and the verdict agree.
TEST(CharsetBothWays, TheBytesOfALetterAreOneLetterHoweverFarApart) {
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    TempDir dir;
    dir.write("exam.txt", kAccentedCity);
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    options.environment["LC_ALL"] = locale;
    StudentAtTerminal student(qmtest::quizmillCommand(qmtest::withArgs({"exam.txt"}, kInUseInOrder)), options);
    student.expect("Ready!");
    student.press(" ", "Letra: ");
    // A byte at a time, 150 ms apart, and the two of the letter 600 ms apart.
    const std::string typed = "S\xC3\xA3o Paulo";
    for (size_t i = 0; i < typed.size(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(typed[i] == '\xA3' ? 600 : 150));
      student.pty().send(typed.substr(i, 1));
    }
    student.press("\r\r", "Finito");
    EXPECT_NE(student.sinceLastKey().find(typed + "\n\n" + kRightVerdict), std::string::npos) << student.screen();
    EXPECT_EQ(student.exitStatus(), 0);
    EXPECT_NE(qmtest::finalReport(dir.path()).find(typed + "\n" + kRightVerdict), std::string::npos);
  }
}

// ---- Options past nine --------------------------------------------------

std::string manyOptions(int count, int right) {
  std::string question = "[Q]Pick the right one\n";
  for (int i = 1; i <= count; ++i)
    question += (i == right ? "[1]right " : "[0]option ") + std::to_string(i) + "\n";
  return question;
}

// On an 80x24 terminal a question of 40 options shows from its first row, a
// screenful at a time; "38" and Enter choose option 38, each digit shown as
// typed and none passing a page; the verdict shows a screenful at a time too.
TEST(OptionsPastNine, FortyOptionsOnAnEightyByTwentyFourTerminal) {
  TempDir dir;
  dir.write("exam.txt", manyOptions(40, 38));
  StudentAtTerminal student(qmtest::quizmillCommand(qmtest::withArgs({"exam.txt"}, kInUseInOrder)), sized(dir, 80, 24));
  student.readOn("Ready!");
  EXPECT_NE(student.screen().find("The question \"Pick the right one\" has 40 options"), std::string::npos)
      << student.screen();
  student.press(" ", kMore);
  EXPECT_NE(student.sinceLastKey().find("Pick the right one\n\n1. option 1\n2. option 2\n"), std::string::npos)
      << student.sinceLastKey();
  EXPECT_NE(student.sinceLastKey().find("21. option 21\n" + kMore), std::string::npos) << student.sinceLastKey();
  student.press(" ", kPrompt);
  EXPECT_NE(student.sinceLastKey().find("40. option 40\n" + kPrompt), std::string::npos) << student.sinceLastKey();
  student.press("3", "3");
  student.press("8", "8");
  EXPECT_EQ(student.sinceLastKey(), "8");
  student.press("\r", kMore);
  student.readOn("Finito");
  EXPECT_NE(student.screen().find("38.[right 38]\n"), std::string::npos);
  EXPECT_NE(student.screen().find("Right Answer!!!"), std::string::npos);
  EXPECT_EQ(student.exitStatus(), 0);
  const std::string report = qmtest::finalReport(dir.path());
  EXPECT_NE(report.find("38.[right 38]\n"), std::string::npos) << report;
  EXPECT_NE(report.find("1/1 done (1/1 right)"), std::string::npos) << report;
  EXPECT_NE(report.find("The question \"Pick the right one\" has 40 options, more than an 80x24 terminal shows at "
                        "once: there they come a screenful at a time...\n\nReady!\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find(kMore), std::string::npos);
}

// Twelve shuffled options: the right one, wherever the shuffle puts it, is
// chosen by its number; Backspace mends a digit.
TEST(OptionsPastNine, TwelveShuffledOptionsAreChosenByNumber) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    TempDir dir;
    dir.write("exam.txt", manyOptions(12, 5));
    StudentAtTerminal student(dir, {"exam.txt", "--terminal", "--retryOff", "--writeReport"});
    student.expect("Ready!");
    student.press(" ", kPrompt);
    std::smatch number;
    const std::string page = student.sinceLastKey();
    ASSERT_TRUE(std::regex_search(page, number, std::regex(R"((\d+)\. right 5\n)"))) << page;
    student.press("9", "9");
    student.press("\x7f", "\b \b");
    student.press(number[1].str() + "\r", "Finito");
    EXPECT_NE(student.sinceLastKey().find("Right Answer!!!"), std::string::npos) << student.sinceLastKey();
    EXPECT_EQ(student.exitStatus(), 0);
    EXPECT_NE(qmtest::finalReport(dir.path()).find(number[1].str() + ".[right 5]\n"), std::string::npos);
  }
}

// ---- Keys meant for the page before --------------------------------------

const std::string kThreeCapitals =
    "[Q]Capital of France?\n[1]Paris\n[0]Rome\n\n[Q]Capital of Italy?\n[0]Paris\n[1]Rome\n\n"
    "[Q]Capital of Norway?\n[1]Oslo\n[0]Rome\n";

// How long a student waits on a page before pressing a key, as one does on a
// page one reads: well past the half second in which an exam's page takes
// no key. The deliberate gap is part of the input.
constexpr std::chrono::milliseconds kReadingPause{1000};

void pressOnceSeen(StudentAtTerminal& student, const std::string& keys, const std::string& then) {
  std::this_thread::sleep_for(kReadingPause);
  student.press(keys, then);
}

// The three capitals in `mode` (--examMode or --retryOff), in order, with
// the exam's guard as a student has it, shown from the first question on.
struct CapitalsAtTerminal {
  TempDir dir;
  StudentAtTerminal student;

  explicit CapitalsAtTerminal(const std::string& mode)
      : student(qmtest::quizmillCommand({"exam.txt", mode, "--shuffleQuestionsOff", "--shuffleOptionsOff",
                                         "--terminal"}),
                withTheExamGuard(dir)) {
    student.expect("Ready!");
    pressOnceSeen(student, " ", "2. Rome");
  }

  static RunOptions withTheExamGuard(const TempDir& dir) {
    dir.write("exam.txt", kThreeCapitals);
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    options.environment.erase("QUIZMILL_PAGE_GUARD_MS");
    options.unsetEnvironment.push_back("QUIZMILL_PAGE_GUARD_MS");
    return options;
  }
};

// In an exam "1" three times (a double press, a key's auto-repeat) answers
// the first question only: the verdict page and the next question take no
// key in their first half second.
TEST(KeysForThePageBefore, InAnExamOnlyTheFirstOfThemCounts) {
  CapitalsAtTerminal run("--examMode");
  StudentAtTerminal& student = run.student;
  pressOnceSeen(student, "111", "1/3 done (1/3 right)");
  // The keys after the first went with the verdict page, which still shows.
  pressOnceSeen(student, " ", "2. Rome");
  EXPECT_EQ(student.sinceLastKey().find("Right Answer!!!"), std::string::npos) << student.sinceLastKey();
  pressOnceSeen(student, "2", "2/3 done (2/3 right)");
  pressOnceSeen(student, " ", "2. Rome");
  pressOnceSeen(student, "1", "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  const std::string report = qmtest::finalReport(run.dir.path());
  EXPECT_NE(report.find("Capital of Italy?\n\n1. Paris\n2.[Rome]\n\nRight Answer!!!"), std::string::npos) << report;
  EXPECT_NE(report.find("3/3 done (3/3 right)"), std::string::npos) << report;
}

// The same three keys 30 ms apart, as a held key repeats; or nothing when
// this test ran so late that they went further apart than the guard.
TEST(KeysForThePageBefore, AHeldKeysRepeatsDoNotAnswerTheNextQuestion) {
  constexpr auto kApart = std::chrono::milliseconds(30);
  for (int attempt = 0; attempt < 3; ++attempt) {
    CapitalsAtTerminal run("--examMode");
    StudentAtTerminal& student = run.student;
    std::this_thread::sleep_for(kReadingPause);
    const auto first = std::chrono::steady_clock::now();
    student.pty().send("1");
    std::this_thread::sleep_for(kApart);
    student.pty().send("1");
    std::this_thread::sleep_for(kApart);
    student.pty().send("1");
    const bool late = std::chrono::steady_clock::now() - first > std::chrono::milliseconds(400);
    student.expect("1/3 done (1/3 right)");
    pressOnceSeen(student, " ", "2. Rome");
    const std::string shown = student.sinceLastKey();
    if (late && shown.find("Right Answer!!!") != std::string::npos) continue;
    EXPECT_EQ(shown.find("Right Answer!!!"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Capital of Italy?"), std::string::npos) << shown;
    return;
  }
  GTEST_SKIP() << "the machine was too busy to send the keys close together";
}

// Outside exams keys typed ahead count, each once: "1 2" answers two
// questions however fast it comes.
TEST(KeysForThePageBefore, OutsideExamsKeysTypedAheadCount) {
  CapitalsAtTerminal run("--retryOff");
  run.student.press("1 2", "2/3 done (2/3 right)");
}

// ---- Pages taller than the terminal --------------------------------------

std::string tallQuestion() {
  std::string text = "[Q]";
  for (int line = 1; line <= 133; ++line) text += "line " + std::to_string(line) + "\n";
  return text + "[1]a\n[0]b\n";
}

struct TallPage {
  std::string name;
  std::string term;
  bool controls;
};

void PrintTo(const TallPage& c, std::ostream* out) { *out << c.name; }

class PagesTallerThanTheTerminal : public ::testing::TestWithParam<TallPage> {};

// A question of 133 lines on 80x24 shows 23 rows, then the line that shows
// more, five times; the report keeps the page whole. Under TERM=dumb, or a
// TERM terminfo does not know, nothing is written but text.
TEST_P(PagesTallerThanTheTerminal, AreShownAScreenfulAtATime) {
  const TallPage& c = GetParam();
  TempDir dir;
  dir.write("exam.txt", tallQuestion());
  RunOptions options = sized(dir, 80, 24);
  options.environment["TERM"] = c.term;
  StudentAtTerminal student(qmtest::quizmillCommand(qmtest::withArgs({"exam.txt"}, kInUseInOrder)), options);
  student.readOn("Ready!");
  student.press(" ", kMore);
  // The first screenful, from the question's first row.
  const std::string first = student.sinceLastKey();
  std::string rows;
  for (int line = 1; line <= 23; ++line) rows += "line " + std::to_string(line) + "\n";
  EXPECT_NE(first.find(rows + kMore), std::string::npos) << first;
  EXPECT_EQ(student.readOn("2. b"), 5);
  student.press("1", kMore);
  student.readOn("Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  const std::string screen = student.screen();
  EXPECT_EQ(screen.find('\033') == std::string::npos, !c.controls) << screen;
  if (!c.controls) {
    EXPECT_NE(screen.find(kMore + std::string(kMore.size(), ' ') + "line 24"), std::string::npos);
  }
  const std::string report = qmtest::finalReport(dir.path());
  EXPECT_NE(report.find(rows + "line 24\n"), std::string::npos) << report;
  EXPECT_NE(report.find("line 133\n\n1.[a]\n2. b\n\nRight Answer!!!"), std::string::npos) << report;
  EXPECT_EQ(report.find(kMore), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, PagesTallerThanTheTerminal,
                         ::testing::Values(TallPage{"Xterm", "xterm", true}, TallPage{"Dumb", "dumb", false},
                                           TallPage{"UnknownToTerminfo", "no-such-terminal", false}),
                         [](const ::testing::TestParamInfo<TallPage>& info) { return info.param.name; });

}  // namespace
