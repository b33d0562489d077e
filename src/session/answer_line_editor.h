// The terminal's line editor for written answers: printable characters are
// added to the current line and echoed, Backspace erases the last character
// (whether it sends 127, Ctrl+H or the terminal's own erase key), Enter ends a
// line, and Enter on an empty line ends the answer.
//
// Characters are ASCII 32 to 126 and UTF-8 characters, whose bytes may arrive
// in one key sequence or spread over several; a character is added and echoed
// once all its bytes are in, and Backspace removes it whole: both columns of
// a wide character, none of a zero-width one (a combining accent, U+200B),
// whose erasure redraws the character it sat on. Bytes that form no
// well-formed character (a stray continuation byte, a character cut short by
// another key, an overlong form, a C1 control) are dropped.
//
// Keys arrive one at a time. A sequence of several codes that is not an
// escape sequence (a letter, or a script of keys) is taken code by code, so
// typed text is never lost; an escape sequence (cursor and function keys, Alt
// with a key) is passed over, as is the rest of a sequence once an escape code
// begins in it. Echo goes to standard output. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "util/key_input.h"

namespace qm {

class AnswerLineEditor {
 public:
  /// Takes one key sequence; true once the answer is complete (codes after
  /// the ending Enter are dropped).
  bool take(const KeySequence& keys);

  /// The finished lines so far.
  std::vector<std::string>& lines() { return lines_; }

 private:
  bool takeCode(int code);

  std::string current_;
  // The bytes of a UTF-8 character still waiting for the rest.
  std::string begun_;
  std::vector<std::string> lines_;
};

/// Reads a whole answer from the loop's key source into `lines`. False when
/// standard input ended before the answer was complete.
bool readAnswerLines(std::vector<std::string>& lines);

}  // namespace qm
