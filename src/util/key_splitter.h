// Splits the bytes a terminal sends into keys by what they are, never by when
// they came: a letter (all its bytes), an escape sequence (a cursor or
// function key, or Alt with a key), a paste, or any other single byte is one
// key.
//
// The escape sequences taken whole: CSI (ESC [ or the 8-bit 0x9B, parameter
// bytes, a final byte, or rxvt-unicode's `$` after the parameters of a
// shifted key), SS3 (ESC O, parameter bytes, a final byte), the Linux
// console's function keys (ESC [ [ and a letter), a mouse report (ESC [ M and
// the three bytes after it) and Alt with a printable key (ESC and that key).
// An Escape before any other byte (Enter, Backspace, another Escape) is a key
// alone, and so is the byte after it, so no Enter or Backspace is swallowed. A
// byte that cannot go on an unfinished key ends that key as it stands and
// begins the next.
//
// A UTF-8 letter is one key whatever the terminal's set, its bytes taken
// together however far apart they come (a byte that cannot go on the letter
// ends it as the bytes of the set they are); a focus report (ESC [ I, ESC [
// O) is a key of its own kind.
//
// Enter is one code, 10, whether the terminal sends CR, LF or CR LF for it.
// The keypad in application mode sends its digits, Enter and signs as SS3
// sequences: they are the plain keys. A bracketed paste (ESC [ 200 ~ ...
// ESC [ 201 ~) is one key, kPasteKey followed by the pasted bytes, its line
// ends made 10 each.
#pragma once

#include <cstddef>
#include <vector>

namespace qm {

/// The byte codes of one key (one code for a letter, 10 for Enter, 127 for
/// Backspace, 27 91 65 for Up).
using KeySequence = std::vector<int>;

/// The first code of a pasted text; the pasted bytes follow it.
inline constexpr int kPasteKey = 0x100;
/// A key of its own, sent by no keyboard: the run was stopped and taken up
/// again in the foreground, so whatever the page showed may be gone.
inline constexpr int kScreenLostKey = 0x101;
/// A key of its own, sent by no keyboard: the terminal changed its size.
inline constexpr int kScreenResizedKey = 0x102;

/// What a key is to a page that waits for one.
enum class KeyKind {
  kPress,       // a key the student pressed
  kPaste,       // a pasted text
  kMouse,       // a mouse report left on by an earlier program
  kFocus,       // a focus report (the window was left or taken), likewise
  kScreenLost,  // kScreenLostKey
  kScreenResized,  // kScreenResizedKey
};
KeyKind kindOf(const KeySequence& key);

/// How the letters of the terminal's character set are made of bytes.
enum class LetterBytes {
  kUtf8,         // UTF-8: a letter's bytes are taken together
  kSingleBytes,  // one byte a letter, 0x80-0x9F controls, 0x9B a CSI; and
                 // the bytes of a UTF-8 letter together
  kMultiBytes,   // another set: each byte alone (the decoder joins them)
};

class KeySplitter {
 public:
  explicit KeySplitter(LetterBytes letters = LetterBytes::kUtf8) : letters_(letters) {}

  /// Takes the next byte; the keys it completes are appended to `keys`.
  void take(unsigned char byte, std::vector<KeySequence>& keys);
  /// True while the bytes so far end in an unfinished key (an Escape, part of
  /// an escape sequence or of a letter) that the next bytes may complete. A
  /// paste is not one of them: it lasts until its end mark, however long the
  /// link takes to bring it.
  bool unfinished() const { return !pending_.empty() && state_ != State::kPaste; }
  /// True while the unfinished key is a letter waiting for the rest of its
  /// bytes.
  bool unfinishedLetter() const { return state_ == State::kLetter; }
  /// Appends the unfinished key or paste to `keys` as it stands (its rest did
  /// not come).
  void finish(std::vector<KeySequence>& keys);

 private:
  enum class State { kNone, kEscape, kCsi, kConsoleFunction, kSs3, kLetter, kMouse, kPaste };
  // What a byte does to the unfinished key: goes on with it, ends it, or
  // cannot belong to it.
  enum class Step { kGoesOn, kEnds, kBreaks };

  Step step(unsigned char byte);

  void begin(unsigned char byte, std::vector<KeySequence>& keys);
  void complete(std::vector<KeySequence>& keys);
  void takePasted(unsigned char byte, std::vector<KeySequence>& keys);
  // Under a one-byte set: the UTF-8 letter begun is cut short, so its lead
  // byte (after an Escape, if one came first) is a key, and the bytes after
  // it are taken anew.
  void breakLetter(std::vector<KeySequence>& keys);

  LetterBytes letters_;
  State state_ = State::kNone;
  KeySequence pending_;
  // Bytes the unfinished letter or mouse report has once it is whole.
  std::size_t wholeLength_ = 0;
  // The last key was a CR, whose LF (if one comes next) is the same Enter.
  bool afterCr_ = false;
  // The paste began with the 8-bit CSI, so it ends with one too.
  bool eightBitPaste_ = false;
};

}  // namespace qm
