#include "util/key_input.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "support/process.h"
#include "util/interrupt.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// Child body: prints every sequence it reads as its codes on one line, "END"
// when the input has ended.
int printSequences(int count, std::chrono::milliseconds pauseBetweenCalls = 0ms) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) std::this_thread::sleep_for(pauseBetweenCalls);
    KeySequence keys = readKeySequence(true);
    if (keys.empty()) {
      std::printf("END\n");
      std::fflush(stdout);
      return 0;
    }
    std::string line = "<";
    for (size_t k = 0; k < keys.size(); ++k) line += (k ? " " : "") + std::to_string(keys[k]);
    std::printf("%s>\n", line.c_str());
    std::fflush(stdout);
  }
  return 0;
}

TEST(KeyInput, OneSequencePerKey) {
  qmtest::PtyProcess child([] { return printSequences(4); });
  const std::pair<std::string, std::string> keys[] = {
      {"\033[A", "<27 91 65>"}, {"a", "<97>"}, {"\r", "<10>"}, {"\x7f", "<127>"}};
  size_t from = 0;
  for (const auto& [bytes, expected] : keys) {
    ASSERT_TRUE(child.waitForCanonical(false));
    child.send(bytes);
    auto at = child.waitFor(expected, from);
    ASSERT_TRUE(at) << child.output();
    from = *at;  // printed after the call restored the modes
  }
  EXPECT_EQ(child.wait(), 0);
}

TEST(KeyInput, NoEchoWhileWaitingAndModesRestoredAfter) {
  qmtest::PtyProcess child([] {
    int status = printSequences(1);
    std::this_thread::sleep_for(300ms);  // lets the test look at the modes after the call
    return status;
  });
  ASSERT_TRUE(child.waitForCanonical(false));
  struct termios during = child.modes();
  EXPECT_EQ(during.c_lflag & ECHO, 0u);
  EXPECT_EQ(during.c_cc[VMIN], 1);
  child.send("z");
  ASSERT_TRUE(child.waitFor("<122>"));
  ASSERT_TRUE(child.waitForCanonical(true));
  EXPECT_NE(child.modes().c_lflag & ECHO, 0u);
  EXPECT_EQ(child.output().find("z<"), std::string::npos);  // the key itself was not echoed
  EXPECT_EQ(child.wait(), 0);
}

TEST(KeyInput, UnfinishedLineBetweenCallsIsDroppedAFinishedOneIsQueued) {
  qmtest::PtyProcess child([] { return printSequences(3, 400ms); });
  ASSERT_TRUE(child.waitForCanonical(false));
  child.send("a");
  auto at = child.waitFor("<97>");
  ASSERT_TRUE(at);
  // Between calls (the child pauses 400 ms): a finished line reaches the
  // queue and the next call returns it at once...
  child.send("pq\n");
  at = child.waitFor("<112 113 10>", *at);
  ASSERT_TRUE(at) << child.output();
  // ...an unfinished one is discarded when the next call starts.
  child.send("xy");
  ASSERT_TRUE(child.waitForCanonical(false));
  child.send("z");
  at = child.waitFor("<122>", *at);
  ASSERT_TRUE(at) << child.output();
  EXPECT_EQ(child.output().find("120"), std::string::npos);
  EXPECT_EQ(child.wait(), 0);
}

TEST(KeyInput, CtrlCEndsTheProgramOutsideExamsAndRestoresTheTerminal) {
  qmtest::PtyProcess child([] { return printSequences(1); });
  ASSERT_TRUE(child.waitForCanonical(false));
  child.send("\x03");
  EXPECT_EQ(child.wait(), -1);
  EXPECT_EQ(child.terminatingSignal(), SIGINT);
  EXPECT_NE(child.modes().c_lflag & ICANON, 0u);
  EXPECT_NE(child.modes().c_lflag & ECHO, 0u);
}

TEST(KeyInput, TerminationRestoresTheTerminal) {
  qmtest::PtyProcess child([] { return printSequences(1); });
  ASSERT_TRUE(child.waitForCanonical(false));
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.wait(), -1);
  EXPECT_EQ(child.terminatingSignal(), SIGTERM);
  EXPECT_NE(child.modes().c_lflag & ICANON, 0u);
  EXPECT_NE(child.modes().c_lflag & ECHO, 0u);
}

TEST(KeyInput, CtrlCIsIgnoredDuringAnExam) {
  qmtest::PtyProcess child([] {
    ignoreInterruptsDuringExam();
    return printSequences(1);
  });
  ASSERT_TRUE(child.waitForCanonical(false));
  child.send("\x03");
  std::this_thread::sleep_for(50ms);
  child.send("k");
  EXPECT_TRUE(child.waitFor("<107>")) << child.output();
  EXPECT_EQ(child.wait(), 0);
}

// Runs printSequences in a child whose standard input is `input` (closed when
// null) and returns what it printed.
std::string readFromPipe(const char* input) {
  int out[2], in[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(in), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    if (input)
      dup2(in[0], STDIN_FILENO);
    else
      close(STDIN_FILENO);
    close(in[1]);
    _exit(printSequences(10));
  }
  close(out[1]);
  close(in[0]);
  if (input) (void)!write(in[1], input, strlen(input));
  close(in[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return text;
}

TEST(KeyInput, EndOfInputIsReportedNotWaitedFor) {
  EXPECT_EQ(readFromPipe(nullptr), "END\n");  // closed standard input
  EXPECT_EQ(readFromPipe(""), "END\n");       // empty input
  const std::string typed = readFromPipe("abc");
  EXPECT_EQ(typed, "<97 98 99>\nEND\n");
}

}  // namespace
}  // namespace qm
