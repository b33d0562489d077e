// Every key a student types at the terminal reaches the run once, in order:
// keys that arrive together (a paste, a burst over ssh), an escape sequence
// whose bytes arrive apart, keys typed while the program is still writing the
// screen, and keys after the run was stopped with Ctrl+Z and taken up again
// with `fg`. The real binary in a pseudo-terminal, under strace or an
// interactive shell.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"  // programOnPath

namespace {

using qmtest::PtyProcess;
using qmtest::RunOptions;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;

const std::string kCapitals =
    "[Q]Capital of France?\n[1]Paris\n[0]Rome\n\n[Q]Capital of Italy?\n[1]Rome\n[0]Paris\n\n"
    "[Q]Capital of Norway?\n[1]Oslo\n[0]Rome\n";

struct KeysTogether {
  std::string name;
  std::string questions;
  std::vector<std::string> args;
  std::string keys;  // sent in one write once the first question is shown
  std::vector<std::string> expected;  // shown after the keys, in this order
};

void PrintTo(const KeysTogether& c, std::ostream* out) { *out << c.name; }

class StudentKeysTogether : public ::testing::TestWithParam<KeysTogether> {};

// Keys that reach the program in one burst count one by one, each once.
TEST_P(StudentKeysTogether, EachKeyCountsOnceInOrder) {
  const KeysTogether& c = GetParam();
  TempDir dir;
  dir.write("exam.txt", c.questions);
  std::vector<std::string> args = {"exam.txt", "--terminal", "--retryOff", "--shuffleQuestionsOff",
                                   "--shuffleOptionsOff"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  StudentAtTerminal student(dir, args);
  student.expect("Ready!");
  const std::string firstQuestion = c.questions.substr(3, c.questions.find('\n') - 3);
  student.press(" ", firstQuestion + "\r\n");
  student.press(c.keys, "Finito");
  const std::string shown = student.sinceLastKey();
  size_t from = 0;
  for (const std::string& text : c.expected) {
    const size_t at = shown.find(text, from);
    ASSERT_NE(at, std::string::npos) << "missing: " << text << "\nscreen:\n" << shown;
    from = at + text.size();
  }
  EXPECT_EQ(student.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, StudentKeysTogether,
    ::testing::Values(
        // A digit and the Space for the next question, an arrow key as that
        // key, a digit again: three questions right.
        KeysTogether{"DigitSpaceArrowDigitInAnExam",
                     kCapitals,
                     {"--examMode"},
                     "1 1\033[B1",
                     {"Right Answer!!!", "Capital of Italy?", "Right Answer!!!", "Capital of Norway?",
                      "Right Answer!!!", "3/3 done (3/3 right)"}},
        // An arrow key chooses no option and leaves nothing behind for the
        // keys after it.
        KeysTogether{"ArrowAsTheOptionKey",
                     kCapitals,
                     {"--examMode"},
                     "\033[A 1 1",
                     {"Don't you even try?", "Capital of Italy?", "Right Answer!!!", "Capital of Norway?",
                      "Right Answer!!!", "3/3 done (2/3 right, 1 skipped)"}},
        KeysTogether{"ArrowInsideAWrittenAnswer",
                     "[Q]Type abcd\n[W]abcd\n",
                     {},
                     "ab\033[Dcd\r\r",
                     {"abcd\n\nabcd\n\nTotally Right Answer! (100%)", "1/1 done (1/1 right)"}},
        KeysTogether{"LettersAndBackspacesInAWrittenAnswer",
                     "[Q]Which city?\n[W]S\u00e3o Paulo\n",
                     {},
                     "S\u00e3o Pxx\x7f\x7f\033OCaulo\r\r",
                     {"Totally Right Answer! (100%)", "1/1 done (1/1 right)"}},
        // An Escape with nothing after it is taken alone, once it is clear
        // nothing follows: as the option key it chooses nothing.
        KeysTogether{"EscapeAloneAsTheOptionKey",
                     "[Q]Capital of France?\n[1]Paris\n[0]Rome\n",
                     {"--examMode"},
                     "\033",
                     {"Don't you even try?", "1/1 done (0/1 right, 1 skipped)"}}),
    [](const ::testing::TestParamInfo<KeysTogether>& info) { return info.param.name; });

// Types 4, then `pieces` 20 ms apart, then hands the answer in; what the run
// showed, or nothing when this test itself ran so late that the pieces went
// much further apart than that.
std::optional<std::string> answerWithPiecesApart(const std::vector<std::string>& pieces) {
  constexpr auto kPause = std::chrono::milliseconds(20);
  constexpr auto kLate = std::chrono::milliseconds(60);
  TempDir dir;
  dir.write("four.txt", "[Q]Type 4\n[W]4\n");
  StudentAtTerminal student(dir, {"four.txt", "--terminal", "--retryOff"});
  student.expect("Ready!");
  student.press(" ", "Type 4");
  student.press("4", "4");
  auto sent = std::chrono::steady_clock::now();
  bool late = false;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      std::this_thread::sleep_for(kPause);
      const auto now = std::chrono::steady_clock::now();
      late = late || now - sent >= kLate;
      sent = now;
    }
    student.pty().send(pieces[i]);
  }
  student.press("\r", "\n");
  student.press("\r", "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  const std::string shown = student.screen();
  if (late && shown.find("Totally Right Answer!") == std::string::npos) return std::nullopt;
  return shown;
}

// An escape sequence whose bytes arrive apart, as over a slow link, is still
// one key: the written answer holds what was typed around it, and no part of
// the sequence.
TEST(StudentKeys, EscapeSequenceInPiecesIsOneKey) {
  const std::vector<std::vector<std::string>> sequences = {{"\033", "[A"}, {"\033[1;", "5C"}, {"\033", "O", "D"}};
  int inconclusive = 0;
  for (const std::vector<std::string>& pieces : sequences) {
    SCOPED_TRACE(::testing::PrintToString(pieces));
    std::optional<std::string> shown;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) shown = answerWithPiecesApart(pieces);
    if (!shown) {
      ++inconclusive;
      continue;
    }
    EXPECT_NE(shown->find("Type 4\n\n4\n\n4\n\nTotally Right Answer! (100%)"), std::string::npos) << *shown;
  }
  if (inconclusive > 0) GTEST_SKIP() << "the machine was too busy to send the pieces of a key close together";
}

// Every write of the program takes 0.3 s more (strace delays it), so each key
// below is typed while the program is still writing what the key before it
// did: between two key reads.
TEST(StudentKeys, KeysTypedWhileTheScreenIsWrittenSlowlyCountOnceEach) {
  if (!qmtest::programOnPath("strace")) GTEST_SKIP() << "strace is not installed (scripts/packages.txt lists it)";
  const qmtest::RunResult probe = qmtest::runCommand({"/usr/bin/env", "strace", "-qq", "-o", "/dev/null", "true"});
  if (probe.exitStatus != 0) GTEST_SKIP() << "strace cannot trace a program here (ptrace not permitted): " << probe.err;

  TempDir dir;
  dir.write("pwd.txt", "[Q]Type pwd please\n[W]pwd\n");
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  // The leak check at exit cannot run in a traced process.
  options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
  StudentAtTerminal student({"/usr/bin/env", "strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
                             "inject=write:delay_exit=300000", qmtest::quizmillBinary(), "pwd.txt", "--terminal",
                             "--retryOff"},
                            options);
  PtyProcess& pty = student.pty();

  student.press(" ", "\033[2J");  // the screen is being cleared
  pty.send("p");
  // Each key goes in as soon as the screen shows what came before it.
  const std::pair<std::string, std::string> typing[] = {
      {"Type pwd please\r\n\r\n", "w"}, {"p", "d"}, {"w", "\r"}, {"d", "\r"}};
  size_t from = 0;
  for (const auto& [shown, key] : typing) {
    const std::optional<size_t> at = pty.waitFor(shown, from);
    ASSERT_TRUE(at) << "waiting for: " << shown << "\nscreen:\n" << student.screen();
    pty.send(key);
    from = *at;
  }
  student.expect("1/1 done (1/1 right)");
  // Echoed once each, by the program; the answer shown again in the verdict.
  EXPECT_NE(student.sinceLastKey().find("Type pwd please\n\npwd\n\npwd\n\nTotally Right Answer! (100%)\n"),
            std::string::npos)
      << student.sinceLastKey();
  EXPECT_EQ(student.exitStatus(), 0);
  // The terminal is back in line mode with echo.
  EXPECT_NE(pty.modes().c_lflag & ICANON, 0u);
  EXPECT_NE(pty.modes().c_lflag & ECHO, 0u);
}

struct InteractiveShell {
  std::string name;
  std::vector<std::string> options;
};

void PrintTo(const InteractiveShell& shell, std::ostream* out) { *out << shell.name; }

// bash puts its own terminal modes back when a job stops; dash leaves the
// terminal as the stopped program left it, so under dash the modes while
// stopped are the program's doing.
class StudentKeysUnderAShell : public ::testing::TestWithParam<InteractiveShell> {};

TEST_P(StudentKeysUnderAShell, CtrlZGivesTheTerminalBackAndFgTakesKeysOneByOneAgain) {
  if (!qmtest::programOnPath(GetParam().name)) GTEST_SKIP() << GetParam().name << " is not installed";
  TempDir dir;
  dir.write("exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n[0]Oslo\n\n[Q]Say hi\n[1]hi\n");
  const RunOptions options = StudentAtTerminal::shellOptionsFor(dir);
  std::vector<std::string> argv = {"/usr/bin/env", GetParam().name};
  argv.insert(argv.end(), GetParam().options.begin(), GetParam().options.end());
  PtyProcess pty(argv, options);

  std::optional<size_t> at =
      qmtest::startFromShell(pty, "exam.txt --terminal --shuffleQuestionsOff --shuffleOptionsOff", "3. Oslo");
  ASSERT_TRUE(at) << pty.output();

  at = qmtest::suspendToShell(pty, *at);
  ASSERT_TRUE(at) << pty.output();
  EXPECT_NE(pty.modes().c_lflag & ICANON, 0u) << "the shell got the terminal out of line mode";
  EXPECT_NE(pty.modes().c_lflag & ECHO, 0u) << "the shell got the terminal without echo";

  pty.send("fg\r");
  at = pty.waitFor("--shuffleOptionsOff\r\n", *at);  // the shell names the job it takes up
  ASSERT_TRUE(at) << pty.output();
  ASSERT_TRUE(pty.waitForCanonical(false)) << "still in line mode after fg:\n" << pty.output();
  const size_t beforeKey = pty.output().size();
  pty.send("1");
  at = pty.waitFor("1/2 done (1/2 right)", beforeKey);
  ASSERT_TRUE(at) << pty.output().substr(beforeKey);
  // The key chose the option at once, and the terminal did not echo it.
  const std::string shown = pty.output().substr(beforeKey);
  EXPECT_EQ(shown.substr(0, shown.find("\033[2J")).find('1'), std::string::npos) << shown;
  EXPECT_NE(shown.find("Right Answer!!!"), std::string::npos) << shown;

  pty.send(" ");
  at = pty.waitFor("Say hi", *at);
  ASSERT_TRUE(at) << pty.output();
  pty.send("1");
  at = pty.waitFor("Finito", *at);
  ASSERT_TRUE(at) << pty.output();
  ASSERT_TRUE(pty.waitFor("$ ", *at)) << pty.output();
  pty.send("exit\r");
  EXPECT_EQ(pty.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shells, StudentKeysUnderAShell,
                         ::testing::Values(InteractiveShell{"bash", {"--norc", "--noprofile", "--noediting", "-i"}},
                                           InteractiveShell{"dash", {"-i"}}),
                         [](const ::testing::TestParamInfo<InteractiveShell>& info) { return info.param.name; });

}  // namespace
