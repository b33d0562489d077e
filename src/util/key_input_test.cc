#include "util/key_input.h"

#include <gtest/gtest.h>
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "support/process.h"
#include "util/interrupt.h"

namespace qm {
namespace {

// Child body: prints every sequence it reads as its codes on one line, "END"
// when the input has ended. Between two reads, and after the last one, it is
// busy with `betweenCalls`.
int printSequences(int count, const std::function<void()>& betweenCalls = {}) {
  for (int i = 0; i < count; ++i) {
    if (i > 0 && betweenCalls) betweenCalls();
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
  if (betweenCalls) betweenCalls();
  return 0;
}

// Keeps a child busy until the test lets it go on, one step at a time.
class BusyChild {
 public:
  BusyChild() { EXPECT_EQ(pipe(pipe_), 0); }
  ~BusyChild() {
    close(pipe_[0]);
    close(pipe_[1]);
  }
  /// In the child: waits for the next step.
  void waitForStep() {
    char step = 0;
    while (read(pipe_[0], &step, 1) < 0 && errno == EINTR) {
    }
  }
  /// In the test: lets the child go on one step.
  void step() { EXPECT_EQ(write(pipe_[1], "s", 1), 1); }

 private:
  int pipe_[2] = {-1, -1};
};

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

TEST(KeyInput, NoEchoFromTheFirstCallUntilExitThenTheModesAreBack) {
  BusyChild busy;
  qmtest::PtyProcess child([&] {
    // Ends as the program does, through exit.
    std::exit(printSequences(1, [&] { busy.waitForStep(); }));
    return 1;
  });
  ASSERT_TRUE(child.waitForCanonical(false));
  struct termios during = child.modes();
  EXPECT_EQ(during.c_lflag & ECHO, 0u);
  EXPECT_EQ(during.c_cc[VMIN], 1);
  child.send("z");
  ASSERT_TRUE(child.waitFor("<122>"));
  EXPECT_EQ(child.output().find("z<"), std::string::npos);  // the key itself was not echoed
  // Busy after the call: the terminal still takes keys one by one, unechoed.
  struct termios after = child.modes();
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO), 0u);
  busy.step();
  EXPECT_EQ(child.wait(), 0);
  EXPECT_NE(child.modes().c_lflag & ICANON, 0u);
  EXPECT_NE(child.modes().c_lflag & ECHO, 0u);
}

TEST(KeyInput, KeysTypedBetweenCallsAreKeptUnechoedForTheNextCalls) {
  BusyChild busy;
  qmtest::PtyProcess child([&] { return printSequences(6, [&] { busy.waitForStep(); }); });
  ASSERT_TRUE(child.waitForCanonical(false));
  child.send("a");
  auto at = child.waitFor("<97>");
  ASSERT_TRUE(at);
  // Typed while the program is busy between calls: an unfinished line...
  child.send("xy");
  for (const char* expected : {"<120>", "<121>"}) {
    busy.step();
    at = child.waitFor(expected, *at);
    ASSERT_TRUE(at) << child.output();
  }
  // ...and a finished one.
  child.send("pq\r");
  for (const char* expected : {"<112>", "<113>", "<10>"}) {
    busy.step();
    at = child.waitFor(expected, *at);
    ASSERT_TRUE(at) << child.output();
  }
  busy.step();
  EXPECT_EQ(child.wait(), 0);
  const std::string shown = child.output();
  EXPECT_EQ(shown.find("xy"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("pq"), std::string::npos) << shown;
}

// Keys that arrive in one burst come out one by one, in order, whatever they
// are; an Escape that nothing follows comes out alone once its brief wait for
// the rest is over.
TEST(KeyInput, KeysArrivingTogetherComeOutOneByOne) {
  qmtest::PtyProcess child([] { return printSequences(8); });
  ASSERT_TRUE(child.waitForCanonical(false));
  child.send("1 \033[A\xc3\xa7\x7f\x08\033");
  size_t from = 0;
  for (const char* expected : {"<49>", "<32>", "<27 91 65>", "<195 167>", "<127>", "<8>", "<27>"}) {
    auto at = child.waitFor(std::string(expected) + "\r\n", from);
    ASSERT_TRUE(at) << expected << "\n" << child.output();
    from = *at;
  }
  child.send("k");
  EXPECT_TRUE(child.waitFor("<107>", from)) << child.output();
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
  // The terminal raises the signal for Ctrl+C (and empties what was typed
  // before it) before it takes the key after it.
  child.send("\x03");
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
  // What an earlier test left in stdout's buffer must not reach the child's.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    qmtest::startWithDefaultSignals();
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
  EXPECT_EQ(readFromPipe("abc"), "<97>\n<98>\n<99>\nEND\n");
  // A key cut short by the end of input is taken as it stands.
  EXPECT_EQ(readFromPipe("x\033[1"), "<120>\n<27 91 49>\nEND\n");
}

}  // namespace
}  // namespace qm
