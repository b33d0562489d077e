// A real terminal emulator, xterm or rxvt-unicode, on a private X server,
// running the program: keys pressed with xdotool reach the program as the
// bytes that terminal sends for them (its character set, its function keys,
// its paste marks), which no pseudo-terminal written to by a test can vouch
// for. xterm can also write what its screen shows to a file.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace qmtest {

class XTerminal {
 public:
  enum class Kind { kXterm, kRxvtUnicode };

  /// Runs `argv` in a terminal of `kind`, `columns` x `rows`, with `options`
  /// (DISPLAY is this terminal's own).
  XTerminal(Kind kind, const std::vector<std::string>& argv, RunOptions options, int columns = 80, int rows = 24);
  ~XTerminal();

  /// Empty when the terminal runs; otherwise why it cannot (a missing
  /// program, no X server), for the test to skip.
  const std::string& missing() const { return missing_; }

  /// Waits until the program reads keys one at a time (its terminal is out
  /// of line mode), as it does from its first page on.
  bool waitForKeys();
  /// Types `text` as a keyboard would (xdotool type).
  void type(const std::string& text);
  /// Presses keys by their X names ("Return", "shift+Delete").
  void keys(const std::vector<std::string>& names);
  /// Pastes what the primary selection holds (a middle click on the window).
  void pastePrimary();
  /// Runs xdotool on this terminal's display.
  RunResult xdotool(const std::vector<std::string>& args) { return display_.xdotool(args); }
  const XvfbDisplay& display() const { return display_; }

  /// xterm only: the rows its screen shows, blanks at their ends dropped.
  std::string screen();
  /// xterm only: waits until the screen shows `text`, pressing Space each
  /// time a page taller than the screen stops before it (the line that
  /// shows more).
  bool readOn(const std::string& text);

 private:
  /// Gives each letter of `text` beyond ASCII a key of the keymap.
  void giveKeysTo(const std::string& text);

  XvfbDisplay display_;
  std::set<uint32_t> keyedLetters_;
  TempDir dumps_;
  std::string missing_;
  std::unique_ptr<PtyProcess> terminal_;
  std::string window_;
};

}  // namespace qmtest
