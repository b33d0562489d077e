#include "util/key_input.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <thread>

namespace qm {

namespace {

// How long an Escape, or an escape sequence or letter cut short, waits for the
// rest of its bytes before it is taken as it stands. A terminal writes a
// key's bytes together, but a slow link or a busy machine may deliver them
// tens of milliseconds apart; a tenth of a second, as editors commonly wait,
// covers that, and a lone Escape still comes through without a delay anyone
// notices.
constexpr int kEscapeDelayMilliseconds = 100;

// The keys read and not yet taken, under one lock held for one append or
// removal only. The main thread sleeps on `arrived` until there is a key (or
// the end) for it, so an idle exam costs no wake-ups.
struct KeyQueue {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<KeySequence> keys;
  // Set by the reader with its last append.
  bool inputEnded = false;  // under lock
  bool readerStarted = false;  // main thread only
};

// Leaked on purpose: the reader thread uses it until the very end of the
// process, after static destructors have run.
KeyQueue& queue() {
  static KeyQueue* instance = new KeyQueue;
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

// Hands the keys split so far to readKeySequence.
void publish(std::vector<KeySequence>& keys, bool ended) {
  KeyQueue& q = queue();
  if (keys.empty() && !ended) return;
  {
    std::lock_guard<std::mutex> lock(q.lock);
    for (KeySequence& key : keys) q.keys.push_back(std::move(key));
    if (ended) q.inputEnded = true;
  }
  keys.clear();
  q.arrived.notify_one();
}

// Whether more input arrives within the escape delay. A blocking wait with a
// deadline, made only while a key is unfinished; the kernel says whether bytes
// came in time even when this thread runs late.
bool moreArrivesSoon() {
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEscapeDelayMilliseconds);
  while (true) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ready = ::poll(&input, 1, std::max(0, static_cast<int>(left.count())));
    if (ready >= 0) return ready > 0;  // readiness includes the end of input and errors: read tells
    if (errno != EINTR) return true;
  }
}

// Blocks in read until bytes arrive, and splits them into keys as they come.
void keyboardReaderThread() {
  KeySplitter splitter;
  std::vector<KeySequence> keys;
  unsigned char buffer[256];
  while (true) {
    if (splitter.unfinished() && !moreArrivesSoon()) {
      splitter.finish(keys);
      publish(keys, false);
    }
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) splitter.take(buffer[i], keys);
    publish(keys, false);
  }
  splitter.finish(keys);
  publish(keys, true);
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

void initKeyQueues() { queue(); }

void restoreTerminalModes() {
  if (!modesSaved) return;
  keyModesInUse = -1;
  if (!inBackground()) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

int terminalEraseKey() {
  if (!modesSaved) return -1;
  const cc_t erase = savedModes.c_cc[VERASE];
  return erase == _POSIX_VDISABLE ? -1 : erase;
}

bool keyInputEnded() {
  KeyQueue& q = queue();
  std::lock_guard<std::mutex> lock(q.lock);
  return q.inputEnded && q.keys.empty();
}

KeySequence readKeySequence(bool hideEcho) {
  KeyQueue& q = queue();
  saveModesOnce();
  // Without discarding anything: a key typed before this call is the next key.
  const int wanted = hideEcho ? 1 : 0;
  if (modesSaved && keyModesInUse != wanted) {
    keyModesInUse = wanted;
    tcsetattr(STDIN_FILENO, TCSANOW, &keyModes[wanted]);
  }

  if (!q.readerStarted) {
    q.readerStarted = true;
    std::thread(keyboardReaderThread).detach();
  }

  KeySequence sequence;
  {
    std::unique_lock<std::mutex> lock(q.lock);
    q.arrived.wait(lock, [&] { return !q.keys.empty() || q.inputEnded; });
    // At the end of input with nothing left, the empty sequence tells the caller.
    if (!q.keys.empty()) {
      sequence = std::move(q.keys.front());
      q.keys.pop_front();
    }
  }

  return sequence;
}

}  // namespace qm
