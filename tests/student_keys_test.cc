// Every key a student types at the terminal reaches the run once, in order,
// also while the program is still writing the screen. The real binary in a
// pseudo-terminal, under strace.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"

namespace {

using qmtest::PtyProcess;
using qmtest::RunOptions;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;

// The full path of the program `name` on PATH, or nothing.
std::optional<std::string> findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// Every write of the program takes 0.3 s more (strace delays it), so each key
// below is typed while the program is still writing what the key before it
// did: between two key reads.
TEST(StudentKeys, KeysTypedWhileTheScreenIsWrittenSlowlyCountOnceEach) {
  const std::optional<std::string> strace = findProgram("strace");
  const std::optional<std::string> trueProgram = findProgram("true");
  if (!strace || !trueProgram) GTEST_SKIP() << "strace is not installed (scripts/packages.txt lists it)";
  const qmtest::RunResult probe = qmtest::runCommand({*strace, "-qq", "-o", "/dev/null", *trueProgram});
  if (probe.exitStatus != 0) GTEST_SKIP() << "strace cannot trace a program here (ptrace not permitted): " << probe.err;

  TempDir dir;
  dir.write("pwd.txt", "[Q]Type pwd please\n[W]pwd\n");
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  // The leak check at exit cannot run in a traced process.
  options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
  StudentAtTerminal student({*strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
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

}  // namespace
