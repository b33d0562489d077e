#include "util/key_input.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace qm {

namespace {

constexpr long kWindowNanoseconds = 3'000'000;

// Each list has its own lock, held for one append, drain or removal only;
// no thread holds both. The waiting threads sleep on the list's condition
// until it has something for them, so an idle exam costs no wake-ups.
struct KeyQueues {
  std::mutex rawLock;
  std::condition_variable rawArrived;
  std::deque<int> rawKeyCodes;
  bool readerEnded = false;  // under rawLock
  std::mutex sequenceLock;
  std::condition_variable sequenceArrived;
  std::deque<KeySequence> keySequences;
  // Set by the grouper with its last append once the reader has ended.
  bool groupingEnded = false;  // under sequenceLock
  bool grouperStarted = false;  // main thread only
};

// Leaked on purpose: the reader and grouper threads use it until the very end
// of the process, after static destructors have run.
KeyQueues& queues() {
  static KeyQueues* instance = new KeyQueues;
  return *instance;
}

// The terminal's modes before the program first changed them.
struct termios savedModes;
std::atomic<bool> modesSaved{false};

void sleepWindow() {
  struct timespec left {0, kWindowNanoseconds};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// Blocks in read until bytes arrive.
void keyboardReaderThread() {
  KeyQueues& q = queues();
  unsigned char buffer[256];
  while (true) {
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    {
      std::lock_guard<std::mutex> lock(q.rawLock);
      for (ssize_t i = 0; i < n; ++i) q.rawKeyCodes.push_back(buffer[i]);
    }
    q.rawArrived.notify_one();
  }
  {
    std::lock_guard<std::mutex> lock(q.rawLock);
    q.readerEnded = true;
  }
  q.rawArrived.notify_one();
}

// Sleeps until the first code of a sequence arrives, lets the rest of the
// burst come in for one window, then turns everything read so far into one
// sequence: a window opens with its first code, and a later key starts a
// later window.
void keySequenceThread() {
  KeyQueues& q = queues();
  std::thread(keyboardReaderThread).detach();
  while (true) {
    {
      std::unique_lock<std::mutex> lock(q.rawLock);
      q.rawArrived.wait(lock, [&] { return !q.rawKeyCodes.empty() || q.readerEnded; });
    }
    sleepWindow();
    KeySequence sequence;
    bool ended = false;
    {
      std::lock_guard<std::mutex> lock(q.rawLock);
      sequence.assign(q.rawKeyCodes.begin(), q.rawKeyCodes.end());
      q.rawKeyCodes.clear();
      ended = q.readerEnded;  // nothing the reader appended before it ended is left behind
    }
    {
      std::lock_guard<std::mutex> lock(q.sequenceLock);
      if (!sequence.empty()) q.keySequences.push_back(std::move(sequence));
      if (ended) q.groupingEnded = true;
    }
    q.sequenceArrived.notify_one();
    if (ended) return;
  }
}

void restoreTerminalAndDie(int signalNumber) {
  restoreTerminalModes();
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

// Outside exam mode Ctrl+C and SIGTERM end the program; make sure the terminal
// gets its modes back when they do. A handler someone else installed (the
// exam's SIGINT handler) stays in place.
void guardSignal(int signalNumber) {
  struct sigaction current {};
  if (sigaction(signalNumber, nullptr, &current) != 0) return;
  if (current.sa_handler != SIG_DFL) return;
  struct sigaction guard {};
  guard.sa_handler = restoreTerminalAndDie;
  sigemptyset(&guard.sa_mask);
  guard.sa_flags = SA_RESTART;
  sigaction(signalNumber, &guard, nullptr);
}

void saveModesOnce() {
  if (modesSaved) return;
  struct termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  savedModes = modes;
  modesSaved = true;
  std::atexit(restoreTerminalModes);
  guardSignal(SIGINT);
  guardSignal(SIGTERM);
}

// Echo changes discard input that the terminal holds unread.
void setEcho(bool on) {
  struct termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  if (on)
    modes.c_lflag |= ECHO;
  else
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &modes);
}

void setCanonical(bool on) {
  struct termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  if (on) {
    modes.c_lflag |= ICANON;
  } else {
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    modes.c_cc[VMIN] = 1;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

}  // namespace

void initKeyQueues() { queues(); }

void restoreTerminalModes() {
  if (modesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

bool keyInputEnded() {
  KeyQueues& q = queues();
  std::lock_guard<std::mutex> lock(q.sequenceLock);
  return q.groupingEnded && q.keySequences.empty();
}

KeySequence readKeySequence(bool hideEcho) {
  KeyQueues& q = queues();
  saveModesOnce();
  if (hideEcho) setEcho(false);
  setCanonical(false);

  if (!q.grouperStarted) {
    q.grouperStarted = true;
    std::thread(keySequenceThread).detach();
  }

  KeySequence sequence;
  {
    std::unique_lock<std::mutex> lock(q.sequenceLock);
    q.sequenceArrived.wait(lock, [&] { return !q.keySequences.empty() || q.groupingEnded; });
    // At the end of input with nothing left, the empty sequence tells the caller.
    if (!q.keySequences.empty()) {
      sequence = std::move(q.keySequences.front());
      q.keySequences.pop_front();
    }
  }

  setCanonical(true);
  if (hideEcho) setEcho(true);
  return sequence;
}

}  // namespace qm
