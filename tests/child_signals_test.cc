// The processes tests start find every signal at its default action and none
// blocked, as a program started from a terminal does, whatever the test
// process ignores or blocks: a background job of a shell without job control
// ignores Ctrl+C and Ctrl+\, and a program that inherits that ignores them.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "support/process.h"

namespace {

constexpr const char* kDefaultSignals = "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n";

// This process ignoring and blocking what a background job might, until the
// test ends.
class SignalsLikeABackgroundJob {
 public:
  SignalsLikeABackgroundJob() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kIgnored[i], &ignore, &saved_[i]);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &savedMask_);
  }
  ~SignalsLikeABackgroundJob() {
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
    for (int i = 0; i < 3; ++i) sigaction(kIgnored[i], &saved_[i], nullptr);
  }
  SignalsLikeABackgroundJob(const SignalsLikeABackgroundJob&) = delete;
  SignalsLikeABackgroundJob& operator=(const SignalsLikeABackgroundJob&) = delete;

 private:
  static constexpr int kIgnored[3] = {SIGINT, SIGQUIT, SIGPIPE};
  struct sigaction saved_[3] {};
  sigset_t savedMask_{};
};

std::string crlf(std::string text) {
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  return text;
}

TEST(ChildSignals, EveryChildStartsWithDefaultSignals) {
  const SignalsLikeABackgroundJob background;
  const std::vector<std::string> readSignals = {"/bin/grep", "-E", "^Sig(Blk|Ign):", "/proc/self/status"};

  EXPECT_EQ(qmtest::runCommand(readSignals).out, kDefaultSignals) << "a command";

  qmtest::PtyProcess program(readSignals);
  EXPECT_TRUE(program.waitFor(crlf(kDefaultSignals))) << "a program in a terminal\n" << program.output();
  EXPECT_EQ(program.wait(), 0);

  qmtest::PtyProcess body([] {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr) {
      const std::string text = line;
      if (text.starts_with("SigBlk:") || text.starts_with("SigIgn:")) std::fputs(line, stdout);
    }
    if (status != nullptr) std::fclose(status);
    return 0;
  });
  EXPECT_TRUE(body.waitFor(crlf(kDefaultSignals))) << "a forked body\n" << body.output();
  EXPECT_EQ(body.wait(), 0);
}

}  // namespace
