// The pages of a terminal run as the student's terminal shows them: written
// to standard output in the terminal's set (terminal_view.h), cleared where
// a terminal takes that, and a screenful at a time.
//
// A page taller than the screen the keys are typed at stops before its text
// would push a row the student has not seen off the top: the last row shows
// kMoreLine until a key is pressed, the line goes, and the page goes on. A
// row counts as seen once a key was pressed below it, or the student typed
// under it; a line end that would push an unseen row off is held back until
// more of the page comes (the page then stops first), the page ends, or
// keys are to be typed under it (settle). What a page writes is the same,
// byte for byte, as long as it never stops.
//
// The screen also keeps what its page shows since it was last cleared, to
// draw it again when the run is taken up after Ctrl+Z. Main thread only.
#pragma once

#include <string>

#include "terminal/console_keys.h"
#include "util/terminal_view.h"

namespace qm {

class ConsoleScreen {
 public:
  /// Under `view`, keys taken from `keys` as `guard` says; `shown` is what
  /// the screen already shows (the run's opening lines).
  ConsoleScreen(TerminalView view, PageGuard guard, KeySource keys, std::string shown = "");

  /// Clears the screen and its scroll-back: a new page begins.
  void clear();
  /// Clears the screen (the scroll-back stays) and begins a new page with
  /// `text`.
  void begin(const std::string& text);
  /// Writes `text` on the page.
  void print(const std::string& text);
  /// `text` is on the page, written by someone else as the student typed
  /// (the echo of an answer): the page goes on below it, all of it seen.
  void shownToo(const std::string& text);
  /// Writes what the page held back, stopping first where that would push an
  /// unseen row off: keys are to be typed and echoed below it now.
  void settle();
  /// The next key pressed on the page (nextPageKey from keys(), with the
  /// guard from now).
  KeySequence nextKey();
  /// Writes what the page held back and `text` whole, on no key: the run's
  /// closing lines.
  void printWhole(const std::string& text);
  /// Draws the page again on a cleared screen, and `after` (in the
  /// terminal's set) below it, where the echo goes: the run was taken up
  /// after Ctrl+Z.
  void redraw(const std::string& after = "");

  /// What the page shows since the screen was last cleared.
  const std::string& shown() const { return shown_; }
  const TerminalView& view() const { return view_; }
  PageGuard& guard() { return guard_; }
  /// Where the page's waits take their keys.
  const KeySource& keys() const { return keys_; }

 private:
  // Writes `text` to standard output as the view takes it.
  void write(const std::string& text);
  // A new page from the top of the screen.
  void topOfPage();
  // The last row asks for a key; once one was pressed the line goes and the
  // page goes on from a fresh screenful. False when input ended instead.
  bool stopForMore(bool onNextRow);
  // Where `text` leaves the cursor, rows and all, without writing it.
  void follow(const std::string& text);

  TerminalView view_;
  PageGuard guard_;
  KeySource keys_;
  std::string shown_;
  // The cursor as the text written so far left it: its column, whether it
  // waits at the last column to go on to the next row, and how many rows it
  // went down since the student last saw all the screen held.
  int column_ = 0;
  bool atLineEnd_ = false;
  int rows_ = 0;
  // Line ends held back at the last row.
  int heldLineEnds_ = 0;
  // Input ended while a page waited: the rest is written whole.
  bool inputEnded_ = false;
};

}  // namespace qm
