// A run in a tmux session of the test's own (a private server socket): tmux
// is a terminal as a student's is, so what it shows (capture-pane) is what
// the program's bytes draw, wrapping and all; killing the session hangs the
// terminal up under the run, as a dropped ssh link does.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace qmtest {

class TmuxRun {
 public:
  /// Runs `argv` in `dir` (its home folder too) in a detached session of
  /// `columns` x `rows`.
  TmuxRun(const TempDir& dir, const std::vector<std::string>& argv, int columns = 80, int rows = 24);
  ~TmuxRun();
  TmuxRun(const TmuxRun&) = delete;
  TmuxRun& operator=(const TmuxRun&) = delete;

  bool started() const { return started_; }
  /// Runs tmux with `args` on this server.
  RunResult tmux(const std::vector<std::string>& args);
  /// The rows the session shows, each as tmux reads it (blanks at the end
  /// dropped).
  std::string screen();
  /// Waits (generously) until the screen holds `text`.
  bool waitForScreen(const std::string& text);
  /// The same, pressing Space each time a page taller than the screen stops
  /// before `text` shows (the line that shows more).
  bool readOn(const std::string& text);
  /// Types `bytes` exactly as they are.
  void type(const std::string& bytes);

 private:
  TempDir socketDir_;
  std::string socket_;
  bool started_ = false;
};

}  // namespace qmtest
