// The terminal's line editor for written answers: printable characters and
// tabs are added to the current line and echoed, Backspace erases the last
// character (whether it sends 127, Ctrl+H or the terminal's own erase key),
// Enter ends a line, and Enter on an empty line ends the answer.
//
// Characters are ASCII 32 to 126, Tab and UTF-8 characters (the key layer
// has read the terminal's own set as UTF-8), whose bytes may arrive in one key
// sequence or spread over several; a character is added and echoed once all
// its bytes are in, and Backspace removes it whole: both columns of a wide
// character, none of a zero-width one (a combining accent, U+200B), whose
// erasure redraws the character it sat on. Bytes that form no well-formed
// character (a stray continuation byte, a character cut short by another key,
// an overlong form, a C1 control) are dropped.
//
// The screen shows what the answer holds at any width: the editor keeps
// where the terminal's cursor is (a line that fills the last column leaves it
// there until the next character), so Backspace over a line wrap, or at the
// last column, erases the cell of the character it removes, and Backspace
// where nothing was typed erases nothing. When the terminal changes its size
// the page is drawn again with the answer at the new width. A tab shows as
// blanks up to the next tab stop; a letter the terminal's set lacks, as "?".
//
// Keys arrive one at a time. A sequence of several codes that is not an
// escape sequence (a letter, or a script of keys) is taken code by code, so
// typed text is never lost; an escape sequence (cursor and function keys, Alt
// with a key, a mouse report) is passed over, as is the rest of a sequence
// once an escape code begins in it. A paste goes into the answer as text: its
// line ends begin new lines (an empty one is not kept) and never hand the
// answer in, and nothing in it erases. Echo goes where the view's echo goes
// (terminal_view.h), in the terminal's set. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "terminal/console_keys.h"
#include "util/key_input.h"
#include "util/terminal_view.h"

namespace qm {

class AnswerLineEditor {
 public:
  /// Echoes as `view` says: a view of nothing echoes to standard output, at
  /// a width no line reaches.
  explicit AnswerLineEditor(TerminalView view = {}) : view_(std::move(view)) {}

  /// Takes one key sequence; true once the answer is complete (codes after
  /// the ending Enter are dropped).
  bool take(const KeySequence& keys);

  /// The finished lines so far.
  std::vector<std::string>& lines() { return lines_; }

  /// The answer so far as it is drawn below its question on a page drawn
  /// anew (the cursor at the start of a line before it).
  std::string drawnAgain();

  /// Where the terminal's cursor is, from the start of the current line.
  struct Cursor {
    int row = 0;
    int column = 0;
    // The last column was written: the next character goes on the next row.
    bool atLineEnd = false;
  };

 private:
  void echo(const std::string& text);
  bool takeCode(int code, bool pasted);
  void takePaste(const KeySequence& keys);
  void add(const std::string& character);
  void eraseLast();

  TerminalView view_;
  std::string current_;
  // The bytes of a UTF-8 character still waiting for the rest.
  std::string begun_;
  std::vector<std::string> lines_;
  Cursor cursor_;
};

/// Reads a whole answer from `keys` into `lines`, echoed as
/// `view` says, below `page`, the text that was drawn above it since the
/// screen was cleared (drawn again when the run is taken up after Ctrl+Z, or
/// the terminal changes its size). False when standard input ended before
/// the answer was complete.
bool readAnswerLines(std::vector<std::string>& lines, const KeySource& keys, const TerminalView& view = {},
                     const std::string& page = "");

}  // namespace qm
