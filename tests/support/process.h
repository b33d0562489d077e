// Running the real program from tests: plainly, with its output captured, or
// in a pseudo-terminal that the test types into.
#pragma once

#include <termios.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qmtest {

/// The Quizmill binary of this build.
std::string quizmillBinary();
/// A settings file with known values, for tests that encipher or decipher.
std::string fixtureSettingsFile();

struct RunOptions {
  std::string workingDirectory;  // empty: the test's own
  std::map<std::string, std::string> environment;  // added to (or replacing) the test's
  std::vector<std::string> unsetEnvironment;
  std::optional<std::string> standardInput;  // nothing: standard input is closed
  std::chrono::milliseconds timeout{30000};
  // The size of a pseudo-terminal that the program runs in.
  unsigned short terminalColumns = 120;
  unsigned short terminalRows = 40;
};

struct RunResult {
  int exitStatus = -1;  // -1 when killed by a signal or the time-out
  int signal = 0;
  bool timedOut = false;
  std::string out;
  std::string err;
};

/// Runs argv[0] with its arguments and waits for it, killing it at the time-out.
RunResult runCommand(const std::vector<std::string>& argv, const RunOptions& options = {});

/// In a child that a test has just forked: every signal back to its default
/// action and none blocked, as a program started from a terminal finds them,
/// whatever this process inherited (a background job of a shell without job
/// control ignores Ctrl+C and Ctrl+\) or a test set. Every child that the
/// support here starts begins so. Async-signal-safe.
void startWithDefaultSignals();

/// The command line that runs the Quizmill binary with `args`.
std::vector<std::string> quizmillCommand(const std::vector<std::string>& args);
/// `args` with `more` after them.
std::vector<std::string> withArgs(std::vector<std::string> args, const std::vector<std::string>& more);

/// Runs the Quizmill binary with `args`.
RunResult runQuizmill(const std::vector<std::string>& args, const RunOptions& options = {});

/// The user that tests run the program as when they need a second one.
inline constexpr uid_t kOtherUser = 65534;

/// `argv` run as kOtherUser (through setpriv) when the tests run as root, and
/// `argv` itself otherwise; empty when root cannot do that here (no setpriv,
/// or that user may not run argv[0]).
std::vector<std::string> unprivilegedCommand(const std::vector<std::string>& argv);

/// The first child of `parent` (a program that a tracer or a terminal
/// emulator runs), when it has one.
std::optional<pid_t> firstChildOf(pid_t parent);

/// A process on the slave side of a pseudo-terminal. Output is collected as it
/// arrives; the test waits for texts or terminal modes instead of sleeping.
class PtyProcess {
 public:
  /// Runs argv in the terminal.
  PtyProcess(const std::vector<std::string>& argv, const RunOptions& options = {});
  /// Runs `body` in a forked child whose standard streams are the terminal;
  /// its result is the exit status.
  explicit PtyProcess(const std::function<int()>& body);
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  void send(const std::string& bytes);
  /// Gives the terminal a new size, as a terminal window resized does (the
  /// program is told with SIGWINCH).
  void resize(unsigned short columns, unsigned short rows);
  /// Closes the terminal's own side, as closing a terminal window does: the
  /// terminal hangs up under the process. Nothing more is read from it.
  void hangUp();
  /// Waits until the output (from `from` on) contains `text`; returns its
  /// position past the match, or std::nullopt at the time-out.
  std::optional<size_t> waitFor(const std::string& text, size_t from = 0,
                                std::chrono::milliseconds timeout = std::chrono::milliseconds(60000));
  /// Waits until the terminal is in (or out of) canonical mode.
  bool waitForCanonical(bool canonical, std::chrono::milliseconds timeout = std::chrono::milliseconds(60000));
  struct termios modes();
  /// Waits for the process to end; its exit status, or -1 (signal or time-out;
  /// the process is then killed).
  int wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(90000));
  int terminatingSignal() const { return signal_; }
  /// Sends `signal` to the process while it runs; whether it was sent. Never
  /// to a process group or to every process, as kill() would for a pid of 0
  /// or -1 (a failed fork).
  bool sendSignal(int signal) const;
  const std::string& output();
  pid_t pid() const { return pid_; }

 private:
  void drain(std::chrono::milliseconds timeout);
  int master_ = -1;
  pid_t pid_ = -1;
  int signal_ = 0;
  bool reaped_ = false;
  int status_ = -1;
  std::string output_;
};

}  // namespace qmtest
