// Splits the bytes a terminal sends into keys by what they are, never by when
// they came: a UTF-8 letter (all its bytes), an escape sequence (a cursor or
// function key, or Alt with a key), or any other single byte is one key.
//
// The escape sequences taken whole: CSI (ESC [, parameter bytes, a final
// byte), SS3 (ESC O, parameter bytes, a final byte), the Linux
// console's function keys (ESC [ [ and a letter) and Alt with a printable key
// (ESC and that key). An Escape before any other byte (Enter, Backspace,
// another Escape) is a key alone, and so is the byte after it, so no Enter or
// Backspace is swallowed. A byte that cannot go on an unfinished key ends that
// key as it stands and begins the next.
#pragma once

#include <cstddef>
#include <vector>

namespace qm {

/// The byte codes of one key (one code for a letter, 10 for Enter, 127 for
/// Backspace, 27 91 65 for Up).
using KeySequence = std::vector<int>;

class KeySplitter {
 public:
  /// Takes the next byte; the keys it completes are appended to `keys`.
  void take(unsigned char byte, std::vector<KeySequence>& keys);
  /// True while the bytes so far end in an unfinished key (an Escape, part of
  /// an escape sequence or of a letter) that the next bytes may complete.
  bool unfinished() const { return !pending_.empty(); }
  /// Appends the unfinished key to `keys` as it stands (its rest did not come).
  void finish(std::vector<KeySequence>& keys);

 private:
  enum class State { kNone, kEscape, kCsi, kConsoleFunction, kSs3, kLetter };
  // What a byte does to the unfinished key: goes on with it, ends it, or
  // cannot belong to it.
  enum class Step { kGoesOn, kEnds, kBreaks };

  Step step(unsigned char byte);

  void begin(unsigned char byte, std::vector<KeySequence>& keys);
  void complete(std::vector<KeySequence>& keys);

  State state_ = State::kNone;
  KeySequence pending_;
  // Bytes the unfinished letter has once it is whole.
  std::size_t letterLength_ = 0;
};

}  // namespace qm
