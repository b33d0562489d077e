#include "support/student_terminal.h"

#include <gtest/gtest.h>

namespace qmtest {

std::string screenText(const std::string& raw) {
  std::string text;
  for (char c : raw)
    if (c != '\r') text += c;
  // The run asks the terminal to mark pastes while it reads keys, and to stop
  // at the end: nothing that shows.
  for (const std::string mode : {"\033[?2004h", "\033[?2004l"})
    for (size_t at; (at = text.find(mode)) != std::string::npos;) text.erase(at, mode.size());
  return text;
}

StudentAtTerminal::StudentAtTerminal(const TempDir& dir, const std::vector<std::string>& args)
    : pty_(quizmillCommand(args), optionsFor(dir)) {}

RunOptions StudentAtTerminal::optionsFor(const TempDir& dir) {
  RunOptions options;
  options.workingDirectory = dir.path();
  options.environment["HOME"] = dir.path();
  options.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
  return options;
}

RunOptions StudentAtTerminal::shellOptionsFor(const TempDir& dir) {
  RunOptions options = optionsFor(dir);
  options.environment["PS1"] = "$ ";
  options.unsetEnvironment.insert(options.unsetEnvironment.end(), {"ENV", "BASH_ENV"});
  return options;
}

void StudentAtTerminal::expect(const std::string& text) {
  ASSERT_TRUE(pty_.waitFor(text, mark_).has_value()) << "waiting for: " << text << "\nscreen:\n" << screen();
}

void StudentAtTerminal::press(const std::string& keys, const std::string& then) {
  ASSERT_TRUE(pty_.waitForCanonical(false)) << "not waiting for a key; screen:\n" << screen();
  mark_ = pty_.output().size();
  pty_.send(keys);
  expect(then);
}

std::string StudentAtTerminal::sinceLastKey() { return screenText(pty_.output().substr(mark_)); }

std::string StudentAtTerminal::screen() { return screenText(pty_.output()); }

std::optional<size_t> startFromShell(PtyProcess& pty, const std::string& arguments, const std::string& firstPage) {
  if (!pty.waitFor("$ ")) return std::nullopt;
  pty.send("'" + quizmillBinary() + "' " + arguments + "\r");
  const std::optional<size_t> ready = pty.waitFor("Ready!");
  if (!ready || !pty.waitForCanonical(false)) return std::nullopt;
  pty.send(" ");
  return pty.waitFor(firstPage, *ready);
}

std::optional<size_t> suspendToShell(PtyProcess& pty, size_t from) {
  pty.send("\x1a");  // Ctrl+Z
  const std::optional<size_t> stopped = pty.waitFor("Stopped", from);
  if (!stopped) return std::nullopt;
  return pty.waitFor("$ ", *stopped);
}

}  // namespace qmtest
