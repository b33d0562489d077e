/*
 * Drives a tmux server on a socket in the object's own folder. The constructor starts a detached
 * session of the given size running the command. Every later call goes through tmux() with the
 * same -S socket, and the destructor kills that server.
 */
#include "support/tmux_run.h"

#include <chrono>
#include <cstdio>

#include "support/deadline.h"
#include "support/student_terminal.h"

namespace qmtest {

TmuxRun::TmuxRun(const TempDir& dir, const std::vector<std::string>& argv, int columns, int rows)
    : socket_(socketDir_.file("tmux.socket")) {
  std::vector<std::string> command = {"/usr/bin/env", "tmux", "-S",  socket_,
                                      "-f",           "/dev/null", "new-session", "-d",
                                      "-x",           std::to_string(columns), "-y", std::to_string(rows),
                                      "-c",           dir.path()};
  command.insert(command.end(), argv.begin(), argv.end());
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.environment["QUIZMILL_SETTINGS"] = fixtureSettingsFile();
  // With TMUX unset, tmux does not treat this run as nested inside a session the tests themselves
  // run in.
  options.unsetEnvironment.push_back("TMUX");
  // Only tmux's own exit status counts here; the program in the session may still fail later.
  started_ = runCommand(command, options).exitStatus == 0;
}

TmuxRun::~TmuxRun() { tmux({"kill-server"}); }

RunResult TmuxRun::tmux(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"/usr/bin/env", "tmux", "-S", socket_};
  command.insert(command.end(), args.begin(), args.end());
  return runCommand(command);
}

std::string TmuxRun::screen() { return tmux({"capture-pane", "-p"}).out; }

bool TmuxRun::waitForScreen(const std::string& text) {
  return waitUntil([&] { return screen().find(text) != std::string::npos; }, std::chrono::seconds(30));
}

bool TmuxRun::readOn(const std::string& text) {
  // readOnScreen presses Space through type(" ") whenever a page stops short of the text.
  return readOnScreen([this] { return screen(); }, [this] { type(" "); }, text, std::chrono::seconds(30));
}

void TmuxRun::type(const std::string& bytes) {
  // As hexadecimal bytes, so that tmux reads no key names in them.
  std::vector<std::string> args = {"send-keys", "-H"};
  for (unsigned char byte : bytes) {
    char hex[3];
    // For example, newline becomes "0a". The unsigned byte keeps values above 0x7f from turning
    // negative.
    std::snprintf(hex, sizeof hex, "%02x", byte);
    args.push_back(hex);
  }
  tmux(args);
}

}  // namespace qmtest
