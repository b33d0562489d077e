// The program in a pseudo-terminal, typed into as a student would: every key
// is sent only once the program waits for one (the terminal is out of
// canonical mode), and the test then waits for the key's visible effect.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace qmtest {

/// The terminal turns every line end into "\r\n"; the text without the "\r",
/// and without the requests to mark pastes, which show nothing.
std::string screenText(const std::string& raw);

class StudentAtTerminal {
 public:
  /// Runs the program with `args` in `dir`, which is also its home folder.
  StudentAtTerminal(const TempDir& dir, const std::vector<std::string>& args);
  /// Runs `argv` (the program first) as `options` say.
  StudentAtTerminal(const std::vector<std::string>& argv, const RunOptions& options) : pty_(argv, options) {}

  /// Runs in `dir` as its home folder, with no display, and with no guard
  /// against keys meant for the page before an exam's page.
  static RunOptions optionsFor(const TempDir& dir);
  /// The same for an interactive shell that starts the program itself: its
  /// prompt is a plain "$ " and no start-up file of the machine changes it.
  static RunOptions shellOptionsFor(const TempDir& dir);

  /// Waits for `text` anywhere after the last key.
  void expect(const std::string& text);
  /// Presses `keys` once the program waits, then waits for `then`.
  void press(const std::string& keys, const std::string& then);
  /// Waits for `text` anywhere after the last key, pressing Space each time
  /// a page taller than the terminal stops before it (the line that shows
  /// more); the number of such stops.
  int readOn(const std::string& text);

  /// What was shown since the last key, line ends as the program wrote them.
  std::string sinceLastKey();
  std::string screen();
  int exitStatus() { return pty_.wait(); }
  PtyProcess& pty() { return pty_; }

 private:
  PtyProcess pty_;
  size_t mark_ = 0;
};

/// In `pty`, from `from`: waits for `text`, pressing Space each time a page
/// stops before it with the line that shows more. The position past `text`
/// and the number of stops, or std::nullopt when `text` never came.
std::optional<std::pair<size_t, int>> readOn(PtyProcess& pty, const std::string& text, size_t from);

/// Waits (at most `deadline`) until `screen()` shows `text`, calling
/// `pressKey()` each time it shows anew a page stopped before `text` (the
/// line that shows more): for terminals read back as a whole screen.
bool readOnScreen(const std::function<std::string()>& screen, const std::function<void()>& pressKey,
                  const std::string& text, std::chrono::seconds deadline);

/// In the interactive shell of `pty`: once its prompt shows, starts the
/// program with `arguments` (written after its quoted path), leaves its
/// opening page with a blank and waits for `firstPage`. The output position
/// past it, or std::nullopt when a step never came.
std::optional<size_t> startFromShell(PtyProcess& pty, const std::string& arguments, const std::string& firstPage);

/// Ctrl+Z to the program of `pty`, and waits from `from` for the shell to
/// say it stopped and to show its prompt again: the position past it, or
/// std::nullopt.
std::optional<size_t> suspendToShell(PtyProcess& pty, size_t from);

}  // namespace qmtest
