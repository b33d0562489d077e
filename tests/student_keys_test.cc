// Every key a student types at the terminal reaches the run once, in order:
// keys typed while the program is still writing the screen, and keys after
// the run was stopped with Ctrl+Z and taken up again with `fg`. The real
// binary in a pseudo-terminal, under strace or an interactive shell.
#include <gtest/gtest.h>
#include <termios.h>

#include <optional>
#include <ostream>
#include <string>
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
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.environment["PS1"] = "$ ";
  options.unsetEnvironment.insert(options.unsetEnvironment.end(), {"ENV", "BASH_ENV"});
  std::vector<std::string> argv = {"/usr/bin/env", GetParam().name};
  argv.insert(argv.end(), GetParam().options.begin(), GetParam().options.end());
  PtyProcess pty(argv, options);

  ASSERT_TRUE(pty.waitFor("$ ")) << pty.output();
  pty.send("'" + qmtest::quizmillBinary() + "' exam.txt --terminal --shuffleQuestionsOff --shuffleOptionsOff\r");
  std::optional<size_t> at = pty.waitFor("Ready!");
  ASSERT_TRUE(at) << pty.output();
  ASSERT_TRUE(pty.waitForCanonical(false));
  pty.send(" ");
  at = pty.waitFor("3. Oslo", *at);
  ASSERT_TRUE(at) << pty.output();

  pty.send("\x1a");  // Ctrl+Z
  at = pty.waitFor("Stopped", *at);
  ASSERT_TRUE(at) << pty.output();
  at = pty.waitFor("$ ", *at);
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
