#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/deadline.h"

extern char** environ;

namespace qmtest {

namespace {

// What the child needs to start the program, made before the fork: the
// child of a process with threads (a test's HTTP server, an upload) may only
// make async-signal-safe calls, since another thread may have held the heap's
// or the environment's lock at the fork.
class ChildLaunch {
 public:
  ChildLaunch(const std::vector<std::string>& argv, const RunOptions& options)
      : args_(argv), folder_(options.workingDirectory) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string variable = *entry;
      const std::string name = variable.substr(0, variable.find('='));
      const bool unset = std::find(options.unsetEnvironment.begin(), options.unsetEnvironment.end(), name) !=
                         options.unsetEnvironment.end();
      if (!unset && options.environment.count(name) == 0) environment_.push_back(variable);
    }
    for (const auto& [name, value] : options.environment) environment_.push_back(name + "=" + value);
    for (auto& text : args_) argPointers_.push_back(text.data());
    argPointers_.push_back(nullptr);
    for (auto& text : environment_) environmentPointers_.push_back(text.data());
    environmentPointers_.push_back(nullptr);
  }

  // In the child: signals, working folder, then exec. Never returns. The
  // program starts as a shell starts a job in the foreground: every signal
  // with its default action and none blocked, whatever the test runner was
  // started with (a shell's background job ignores SIGINT).
  [[noreturn]] void exec() const {
    startWithDefaultSignals();
    if (!folder_.empty() && chdir(folder_.c_str()) != 0) _exit(126);
    execve(argPointers_[0], argPointers_.data(), environmentPointers_.data());
    _exit(127);
  }

 private:
  std::vector<std::string> args_;
  std::vector<std::string> environment_;
  std::string folder_;
  std::vector<char*> argPointers_;
  std::vector<char*> environmentPointers_;
};

int decodeStatus(int status, int& signal) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) signal = WTERMSIG(status);
  return -1;
}

// Writes `text` to a child's standard input. A child that ends without
// reading it all must not end the test with SIGPIPE, and the test process's
// signals stay as they were: the signal is held back in this thread while
// writing, and one that came is taken away.
void writeToChild(int fd, const std::string& text) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (sigismember(&before, SIGPIPE) == 0) {
    const timespec noWait{};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
}

}  // namespace

void startWithDefaultSignals() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  // SIGKILL, SIGSTOP and the C library's own signals refuse, and need not.
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) sigaction(signalNumber, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

std::string quizmillBinary() { return QM_BINARY; }

std::string fixtureSettingsFile() { return std::string(QM_SOURCE_DIR) + "/tests/fixtures/settings.conf"; }

RunResult runCommand(const std::vector<std::string>& argv, const RunOptions& options) {
  int outPipe[2], errPipe[2], inPipe[2] = {-1, -1};
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (options.standardInput && pipe2(inPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const ChildLaunch launch(argv, options);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    if (options.standardInput)
      dup2(inPipe[0], STDIN_FILENO);
    else
      close(STDIN_FILENO);
    setsid();  // no controlling terminal: the program must not need one
    launch.exec();
  }
  close(outPipe[1]);
  close(errPipe[1]);
  if (options.standardInput) {
    close(inPipe[0]);
    // Small inputs only; a large one would need writing alongside the reads.
    writeToChild(inPipe[1], *options.standardInput);
    close(inPipe[1]);
  }

  RunResult result;
  const Deadline deadline(options.timeout);
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (deadline.passed()) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(deadline.left().count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  if (result.timedOut) {
    waitpid(pid, &status, 0);
  } else if (!waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, deadline.left(),
                        std::chrono::milliseconds(5))) {
    result.timedOut = true;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  result.exitStatus = result.timedOut ? -1 : decodeStatus(status, result.signal);
  return result;
}

std::vector<std::string> quizmillCommand(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {quizmillBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

std::vector<std::string> withArgs(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

RunResult runQuizmill(const std::vector<std::string>& args, const RunOptions& options) {
  RunOptions withSettings = options;
  withSettings.environment.try_emplace("QUIZMILL_SETTINGS", fixtureSettingsFile());
  return runCommand(quizmillCommand(args), withSettings);
}

std::vector<std::string> unprivilegedCommand(const std::vector<std::string>& argv) {
  if (geteuid() != 0) return argv;
  const std::string other = std::to_string(kOtherUser);
  std::vector<std::string> command = {"/usr/bin/setpriv", "--reuid=" + other, "--regid=" + other, "--clear-groups"};
  if (access(command[0].c_str(), X_OK) != 0 ||
      runCommand({command[0], command[1], command[2], command[3], "/usr/bin/test", "-x", argv[0]}).exitStatus != 0)
    return {};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

std::optional<pid_t> firstChildOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = 0;
  if (children >> child) return child;
  return std::nullopt;
}

PtyProcess::PtyProcess(const std::vector<std::string>& argv, const RunOptions& options) {
  RunOptions withSettings = options;
  withSettings.environment.try_emplace("QUIZMILL_SETTINGS", fixtureSettingsFile());
  withSettings.environment.try_emplace("TERM", "xterm");
  const ChildLaunch launch(argv, withSettings);
  struct winsize size = {options.terminalRows, options.terminalColumns, 0, 0};
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) launch.exec();
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyProcess::PtyProcess(const std::function<int()>& body) {
  struct winsize size = {40, 120, 0, 0};
  // The child prints through the test's own stdio: what an earlier test left
  // in its buffers must not come out in the child's output.
  std::fflush(nullptr);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    startWithDefaultSignals();
    int status = body();
    fflush(stdout);
    _exit(status);
  }
}

PtyProcess::~PtyProcess() {
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProcess::send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void PtyProcess::resize(unsigned short columns, unsigned short rows) {
  struct winsize size = {rows, columns, 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyProcess::hangUp() {
  output();
  close(master_);
  master_ = -1;
}

bool PtyProcess::sendSignal(int signal) const { return pid_ > 0 && !reaped_ && ::kill(pid_, signal) == 0; }

void PtyProcess::drain(std::chrono::milliseconds timeout) {
  if (master_ < 0) return std::this_thread::sleep_for(timeout);
  struct pollfd fd = {master_, POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return;
  char buffer[65536];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<size_t>(n));
  else if (n < 0 && errno == EIO) std::this_thread::sleep_for(timeout);  // the child has gone
}

std::optional<size_t> PtyProcess::waitFor(const std::string& text, size_t from, std::chrono::milliseconds timeout) {
  size_t at = std::string::npos;
  const auto found = [&] {
    at = output_.find(text, std::min(from, output_.size()));
    return at != std::string::npos;
  };
  // Reading the terminal for a while is the pause between two looks.
  const auto readAndLook = [&] {
    if (found()) return true;
    drain(std::chrono::milliseconds(20));
    return false;
  };
  if (!waitUntil(readAndLook, timeout, std::chrono::milliseconds(0))) return std::nullopt;
  return at + text.size();
}

struct termios PtyProcess::modes() {
  struct termios t {};
  tcgetattr(master_, &t);
  return t;
}

bool PtyProcess::waitForCanonical(bool canonical, std::chrono::milliseconds timeout) {
  const auto inMode = [&] { return ((modes().c_lflag & ICANON) != 0) == canonical; };
  const auto readAndLook = [&] {
    if (inMode()) return true;
    drain(std::chrono::milliseconds(2));
    return false;
  };
  return waitUntil(readAndLook, timeout, std::chrono::milliseconds(0));
}

int PtyProcess::wait(std::chrono::milliseconds timeout) {
  if (reaped_) return status_;
  int status = 0;
  const auto ended = [&] {
    drain(std::chrono::milliseconds(5));
    return waitpid(pid_, &status, WNOHANG) == pid_;
  };
  if (!waitUntil(ended, timeout, std::chrono::milliseconds(0))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    reaped_ = true;
    status_ = -1;
    return -1;
  }
  // Collect what is still buffered in the terminal.
  for (int i = 0; i < 5; ++i) drain(std::chrono::milliseconds(5));
  reaped_ = true;
  status_ = decodeStatus(status, signal_);
  return status_;
}

const std::string& PtyProcess::output() {
  drain(std::chrono::milliseconds(0));
  return output_;
}

}  // namespace qmtest
