/*
 * Runs the program in a pseudo-terminal as a student would use it. The options set its home, take
 * away any display and turn off the page guard. Before each key is sent, the output length is kept
 * in mark_, so expect, readOn and sinceLastKey look only at what came after it. The free functions
 * page past the line that shows more, and start or suspend the program from an interactive shell.
 */
#include "support/student_terminal.h"

#include <gtest/gtest.h>

#include "support/deadline.h"
#include "terminal/terminal_texts.h"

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
  // A test types a key only once its page shows: the half second in which an
  // exam's page takes no key would only slow it down. The tests of that
  // guard give it back.
  options.environment["QUIZMILL_PAGE_GUARD_MS"] = "0";
  return options;
}

RunOptions StudentAtTerminal::shellOptionsFor(const TempDir& dir) {
  RunOptions options = optionsFor(dir);
  options.environment["PS1"] = "$ ";
  // ENV and BASH_ENV name start-up files a shell would read; they join DISPLAY and WAYLAND_DISPLAY
  // in the unset list.
  options.unsetEnvironment.insert(options.unsetEnvironment.end(), {"ENV", "BASH_ENV"});
  return options;
}

void StudentAtTerminal::expect(const std::string& text) {
  // The search starts at mark_, so text shown before the last key does not count.
  ASSERT_TRUE(pty_.waitFor(text, mark_).has_value()) << "waiting for: " << text << "\nscreen:\n" << screen();
}

void StudentAtTerminal::press(const std::string& keys, const std::string& then) {
  // A canonical terminal means the program is not reading single keys yet; on failure the
  // assertion returns before anything is sent.
  ASSERT_TRUE(pty_.waitForCanonical(false)) << "not waiting for a key; screen:\n" << screen();
  // Taken before the send, so the key's whole effect lies after the mark.
  mark_ = pty_.output().size();
  pty_.send(keys);
  expect(then);
}

int StudentAtTerminal::readOn(const std::string& text) {
  const std::optional<std::pair<size_t, int>> read = qmtest::readOn(pty_, text, mark_);
  EXPECT_TRUE(read.has_value()) << "waiting for: " << text << "\nscreen:\n" << screen();
  return read ? read->second : 0;
}

std::string StudentAtTerminal::sinceLastKey() { return screenText(pty_.output().substr(mark_)); }

std::string StudentAtTerminal::screen() { return screenText(pty_.output()); }

std::optional<std::pair<size_t, int>> readOn(PtyProcess& pty, const std::string& text, size_t from) {
  // Its start: a narrow terminal shows no more of it.
  const std::string more(qm::kMoreLine.substr(0, 8));
  int stops = 0;
  std::optional<size_t> past;
  const bool read = waitUntil(
      [&] {
        const std::string& out = pty.output();
        const size_t textAt = out.find(text, from);
        const size_t moreAt = out.find(more, from);
        // The text counts only when it comes before the next more line. For example, with the text
        // at 120 and a more line at 80, the page stopped first: Space is pressed and the search
        // resumes at 88.
        if (textAt != std::string::npos && (moreAt == std::string::npos || textAt < moreAt)) {
          past = textAt + text.size();
          return true;
        }
        if (moreAt == std::string::npos) return false;
        // The page waits for a key: the next one.
        from = moreAt + more.size();
        ++stops;
        if (!pty.waitForCanonical(false)) return false;
        pty.send(" ");
        return false;
      },
      std::chrono::seconds(60));
  // past is set only when the text was found.
  if (!read || !past) return std::nullopt;
  return std::make_pair(*past, stops);
}

bool readOnScreen(const std::function<std::string()>& screen, const std::function<void()>& pressKey,
                  const std::string& text, std::chrono::seconds deadline) {
  std::string stopped;
  return waitUntil(
      [&] {
        const std::string now = screen();
        if (now.find(text) != std::string::npos) return true;
        // stopped holds the last screen a key was pressed for, so an unchanged stopped page gets
        // one key rather than one per poll.
        if (now != stopped && now.find(qm::kMoreLine.substr(0, 8)) != std::string::npos) {
          stopped = now;
          pressKey();
        }
        return false;
      },
      deadline);
}

std::optional<size_t> startFromShell(PtyProcess& pty, const std::string& arguments, const std::string& firstPage) {
  if (!pty.waitFor("$ ")) return std::nullopt;
  // The binary's path is single-quoted for the shell, and "\r" is Enter at the terminal.
  pty.send("'" + quizmillBinary() + "' " + arguments + "\r");
  const std::optional<size_t> ready = pty.waitFor("Ready!");
  // After "Ready!", the blank is sent only once the program reads single keys; firstPage is then
  // sought from Ready!'s position.
  if (!ready || !pty.waitForCanonical(false)) return std::nullopt;
  pty.send(" ");
  return pty.waitFor(firstPage, *ready);
}

std::optional<size_t> suspendToShell(PtyProcess& pty, size_t from) {
  pty.send("\x1a");  // Ctrl+Z
  const std::optional<size_t> stopped = pty.waitFor("Stopped", from);
  if (!stopped) return std::nullopt;
  // The prompt is sought past "Stopped", so the prompt that preceded the program's start is not
  // taken.
  return pty.waitFor("$ ", *stopped);
}

}  // namespace qmtest
