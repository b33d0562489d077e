#include "util/key_input.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <initializer_list>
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

// The terminal's modes before the program first changed them, and the two
// key modes made from them once: non-canonical with a minimum read of one
// byte, with echo as it was (0) or without (1). Constant once modesSaved is
// set, so the signal handlers may read them.
struct termios savedModes;
struct termios keyModes[2];
std::atomic<bool> modesSaved{false};
// Which key modes the program wants while it runs: -1 (the saved modes), 0 or
// 1. The signal handlers apply it again after the program was stopped.
std::atomic<int> keyModesInUse{-1};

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

// While the run is in the background (continued with `bg`, or killed there)
// the terminal's modes belong to the shell: changing them would stop the run
// with SIGTTOU and take them from the shell.
bool inBackground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground != -1 && foreground != getpgrp();
}

// Puts the key modes the program wants back in place (async-signal-safe).
void applyKeyModesInUse() {
  const int inUse = keyModesInUse;
  if (inUse >= 0 && !inBackground()) tcsetattr(STDIN_FILENO, TCSANOW, &keyModes[inUse]);
}

void installHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
}

// Ctrl+Z: the shell gets the terminal back in its own modes while the run is
// stopped; the run takes keys one by one again once it goes on.
void stopWithTerminalGivenBack(int signalNumber) {
  const int savedErrno = errno;
  if (!inBackground()) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  ::signal(signalNumber, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(signalNumber);  // stops here until continued
  installHandler(signalNumber, stopWithTerminalGivenBack);
  // Continued (or never stopped, where no shell can continue the run).
  applyKeyModesInUse();
  errno = savedErrno;
}

// Continued after any stop: the shell has put its own modes in place.
void takeKeysAgain(int) {
  const int savedErrno = errno;
  applyKeyModesInUse();
  errno = savedErrno;
}

// A signal whose default action is in force gets `handler`; one that someone
// else handles (the exam's SIGINT handler) or ignores stays as it is.
void handleIfDefault(int signalNumber, void (*handler)(int)) {
  struct sigaction current {};
  if (sigaction(signalNumber, nullptr, &current) != 0) return;
  if (current.sa_handler != SIG_DFL) return;
  installHandler(signalNumber, handler);
}

void saveModesOnce() {
  if (modesSaved) return;
  struct termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  savedModes = modes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  keyModes[0] = modes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  keyModes[1] = modes;
  modesSaved = true;
  std::atexit(restoreTerminalModes);
  // Outside exam mode Ctrl+C, Ctrl+\ and termination end the program; the
  // terminal gets its modes back when they do.
  for (int signalNumber : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) handleIfDefault(signalNumber, restoreTerminalAndDie);
  handleIfDefault(SIGTSTP, stopWithTerminalGivenBack);
  handleIfDefault(SIGCONT, takeKeysAgain);
}

}  // namespace

void initKeyQueues() { queues(); }

void restoreTerminalModes() {
  if (!modesSaved) return;
  keyModesInUse = -1;
  if (!inBackground()) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

bool keyInputEnded() {
  KeyQueues& q = queues();
  std::lock_guard<std::mutex> lock(q.sequenceLock);
  return q.groupingEnded && q.keySequences.empty();
}

KeySequence readKeySequence(bool hideEcho) {
  KeyQueues& q = queues();
  saveModesOnce();
  // Without discarding anything: a key typed before this call is the next key.
  const int wanted = hideEcho ? 1 : 0;
  if (modesSaved && keyModesInUse != wanted) {
    keyModesInUse = wanted;
    tcsetattr(STDIN_FILENO, TCSANOW, &keyModes[wanted]);
  }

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

  return sequence;
}

}  // namespace qm
