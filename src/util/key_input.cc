#include "util/key_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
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

#include "util/ending_signals.h"
#include "util/terminal_charset.h"
#include "util/terminal_type.h"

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
// Whether the terminal is asked to mark pastes while keys are read (its type
// takes such codes). Constant once modesSaved is set.
bool pasteMarks = false;
// The terminal the keys come from, opened for writing (the paste marks, and
// the echo where standard output goes elsewhere); -1 until the first key
// read, or when standard input is no terminal. Constant once set.
int keysTerminalOut = -1;
// Written by the signal handlers to wake the reader: the page is to be drawn
// again (kLost), or the terminal changed its size (kResized). Both ends are
// set up before the handlers.
int screenLostPipe[2] = {-1, -1};
constexpr char kLost = 1;
constexpr char kResized = 2;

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

// The terminal hung up (its window closed, its ssh link dropped): the run
// ends as SIGHUP ends it, unless SIGHUP is ignored (nohup), when the dead
// terminal is the end of input.
void endOnHangup() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  ::raise(SIGHUP);
}

// Blocks until bytes arrive (or the page is to be drawn again), and splits
// them into keys as they come, letters read in the terminal's set.
void keyboardReaderThread() {
  const TerminalCharset& charset = terminalCharset();
  KeySplitter splitter(charset.letterBytes());
  KeyDecoder decoder(charset);
  const bool terminal = ::isatty(STDIN_FILENO) == 1;
  std::vector<KeySequence> split, keys;
  const auto decode = [&] {
    for (KeySequence& key : split) decoder.take(std::move(key), keys);
    split.clear();
  };
  unsigned char buffer[256];
  while (true) {
    // A letter of the set the keys come in waits for its bytes however far
    // apart the link brings them.
    const bool patient = splitter.unfinishedLetter() && lettersWaitForTheirBytes();
    if ((splitter.unfinished() || decoder.unfinished()) && !patient && !moreArrivesSoon()) {
      splitter.finish(split);
      decode();
      decoder.finish(keys);
      publish(keys, false);
    }
    struct pollfd sources[2] = {{STDIN_FILENO, POLLIN, 0}, {screenLostPipe[0], POLLIN, 0}};
    if (::poll(sources, screenLostPipe[0] >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (sources[1].revents & POLLIN) {
      bool lost = false, resized = false;
      for (ssize_t n; (n = ::read(screenLostPipe[0], buffer, sizeof buffer)) > 0;)
        for (ssize_t i = 0; i < n; ++i) (buffer[i] == kLost ? lost : resized) = true;
      // A page drawn again is drawn at the new size.
      keys.push_back({lost ? kScreenLostKey : kScreenResizedKey});
      publish(keys, false);
    }
    if (sources[0].revents == 0) continue;
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A terminal that hung up reads as failing with EIO, or as ending, which
    // a terminal out of line mode never does otherwise.
    if (terminal && ((n < 0 && errno == EIO) || (n == 0 && keyModesInUse >= 0))) endOnHangup();
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) splitter.take(buffer[i], split);
    decode();
    publish(keys, false);
  }
  splitter.finish(split);
  decode();
  decoder.finish(keys);
  publish(keys, true);
}

void writeToTerminal(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(keysTerminalOut, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

// Asks the terminal to mark pastes, or to stop (async-signal-safe).
void markPastes(bool on) {
  if (!pasteMarks) return;
  if (on)
    writeToTerminal("\033[?2004h", 8);
  else
    writeToTerminal("\033[?2004l", 8);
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
  if (inUse < 0 || inBackground()) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &keyModes[inUse]);
  markPastes(true);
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
  if (!inBackground()) {
    markPastes(false);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  }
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

// Continued after any stop: the shell has put its own modes in place, and
// written over the page.
void takeKeysAgain(int) {
  const int savedErrno = errno;
  applyKeyModesInUse();
  if (keyModesInUse >= 0 && !inBackground()) {
    [[maybe_unused]] const ssize_t written = ::write(screenLostPipe[1], &kLost, 1);
  }
  errno = savedErrno;
}

// The terminal changed its size (its window was resized): the answer being
// typed is drawn again at the new width.
void noteResize(int) {
  const int savedErrno = errno;
  if (keyModesInUse >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(screenLostPipe[1], &kResized, 1);
  }
  errno = savedErrno;
}

// A run started in the background (`&`) finds the shell's own line-editing
// modes on the terminal: it stops, as any program that would take the
// terminal does, until the shell brings it to the foreground, and only then
// reads the modes it will give back.
void waitForForeground() {
  while (inBackground()) {
    ::raise(SIGTTOU);
    // Where no stop comes (SIGTTOU ignored, or no shell left to continue the
    // run), it looks again a little later.
    if (inBackground()) {
      const struct timespec pause = {0, 100 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
  }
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
  waitForForeground();
  struct termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  savedModes = modes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  // Enter arrives as the terminal sends it (CR, LF or CR LF) and is one key
  // however the terminal was set (`stty -icrnl`, a shell's own modes).
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  // Ctrl+C and Ctrl+\ discard no key typed before them (where they do not
  // end the run, in an exam).
  modes.c_lflag |= NOFLSH;
  // Ctrl+S, pressed by habit to save, does not freeze the screen while keys
  // go on being taken unseen: it is a key like another, and so is Ctrl+Q.
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  keyModes[0] = modes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  keyModes[1] = modes;
  keysTerminalOut = keysTerminalOutput();
  pasteMarks = keysTerminalOut >= 0 && environmentTerminalTakesScreenControls();
  if (::pipe2(screenLostPipe, O_CLOEXEC | O_NONBLOCK) != 0) screenLostPipe[0] = screenLostPipe[1] = -1;
  modesSaved = true;
  std::atexit(restoreTerminalModes);
  endCleanlyOnSignals();
  handleIfDefault(SIGTSTP, stopWithTerminalGivenBack);
  handleIfDefault(SIGCONT, takeKeysAgain);
  handleIfDefault(SIGWINCH, noteResize);
}

}  // namespace

void initKeyQueues() { queue(); }

void restoreTerminalModes() {
  if (!modesSaved) return;
  const bool inUse = keyModesInUse.exchange(-1) >= 0;
  if (inBackground()) return;
  if (inUse) markPastes(false);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

int keysTerminalOutput() {
  static const int out = [] {
    if (::isatty(STDIN_FILENO) != 1) return -1;
    // Opened anew: standard input may be open for reading only (< /dev/tty).
    const char* name = ::ttyname(STDIN_FILENO);
    const int opened = name == nullptr ? -1 : ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return opened >= 0 ? opened : STDIN_FILENO;
  }();
  return out;
}

int terminalEraseKey() {
  if (!modesSaved) return -1;
  const cc_t erase = savedModes.c_cc[VERASE];
  return erase == _POSIX_VDISABLE ? -1 : erase;
}

KeySequence readKeySequence(bool hideEcho) {
  KeyQueue& q = queue();
  saveModesOnce();
  // Without discarding anything: a key typed before this call is the next key.
  const int wanted = hideEcho ? 1 : 0;
  if (modesSaved && keyModesInUse != wanted) {
    const bool first = keyModesInUse.exchange(wanted) < 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &keyModes[wanted]);
    if (first) markPastes(true);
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
