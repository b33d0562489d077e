// Whether a deciphered text is whole, or holds bytes that no text file holds.
//
// The enciphered formats carry no check value, and every 16-byte block is
// enciphered on its own: one changed byte, a cut or a join turns a whole
// block of the text into 16 random bytes, and a wrong key turns all of them.
// A text is taken as damaged at the first of these:
// - a control byte that text files never hold: all below 0x20 but the tab,
//   the line breaks (LF, VT, FF, CR) and the DOS end-of-file mark (0x1A),
//   and DEL (0x7F); Escape only when it begins no terminal control sequence
//   (Escape, "[", parameters, a final letter), such as the colour around
//   "Wrong!" that a terminal run's report holds;
// - a 16-byte block (counted from the start of the text, as the cipher's
//   blocks are) whose bytes that belong to no UTF-8 character are 8 or more,
//   or 3 or more in a row: a text in a one-byte code page (Latin-1, "ANSI"),
//   whose accented letters and signs (« » º ª ° ’ …) are such bytes, holds
//   them among ASCII ones, rarely more than two together;
// - bytes that belong to no UTF-8 character in one block only, where the
//   rest of the text is UTF-8, unless they are at most three letters of such
//   a code page (0xC0 to 0xFF, at most two together), as a file with one
//   accented word has.
// A 0x00 byte counts as one that belongs to no UTF-8 character: it is what a
// Latin-1 "ÿ" (0xFF) becomes through the byte shift. In a UTF-8 text a block
// of random bytes escapes these tests about once in two thousand times; in a
// text of a one-byte code page, whose own bytes the tests must let pass,
// about once in twenty.
//
// The text is fed piece by piece, as it is deciphered. One owner.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class TextDamageCheck {
 public:
  /// The next bytes of the text, after the inverse shift.
  void feed(std::string_view piece);

  /// Once every byte was fed: the offset of the first block (of 16 bytes)
  /// that shows the text damaged, or nothing for a sound text.
  std::optional<size_t> damagedAt();

  /// Once every byte was fed: how many of its 16-byte blocks were seen, and
  /// how many of them read as text on their own (no control byte a text
  /// never holds, and not random by the block test above). Deciphered under
  /// a wrong key, practically none does.
  size_t blocks() const { return blocks_; }
  size_t textBlocks() const { return textBlocks_; }
  /// Once every byte was fed: how many of its blocks are random by the block
  /// test above, or hold two control bytes or more that a text never holds;
  /// a text in a one-byte code page with a stray control byte has none.
  size_t randomBlocks() const { return randomBlocks_; }

  /// Once every byte was fed: the first control byte that no text holds, and
  /// the number, counted from 1, of the line that holds it; a line of 0 when
  /// there is none.
  unsigned char strayControl() const { return controlByte_; }
  size_t strayControlLine() const { return controlLine_; }

 private:
  size_t scan(std::string_view bytes, size_t stopAt, bool final);
  void enterBlock(size_t offset);
  void closeBlock();
  void notUtf8(size_t offset, unsigned char byte);

  size_t fed_ = 0;       // offset of the first byte not yet judged
  std::string pending_;  // the start of a character that the end of a piece cut
  size_t firstControl_ = std::string::npos;
  unsigned char controlByte_ = 0;
  size_t lines_ = 0, controlLine_ = 0;
  size_t firstRandomBlock_ = std::string::npos;
  size_t blocks_ = 0, textBlocks_ = 0, randomBlocks_ = 0;
  // The block being judged.
  size_t block_ = std::string::npos;
  size_t count_ = 0, belowLetters_ = 0, run_ = 0, longestRun_ = 0, lastNotUtf8_ = std::string::npos;
  size_t firstInBlock_ = std::string::npos;
  size_t controls_ = 0;
  // The blocks that hold bytes of no UTF-8 character.
  size_t blocksNotUtf8_ = 0;
  size_t onlyBlockAt_ = std::string::npos;
  bool onlyBlockLetters_ = false;
};

/// TextDamageCheck of a whole text.
std::optional<size_t> textDamagedAt(std::string_view text);

/// `text` as a text that the check finds sound, for a file the program
/// writes and must read back (a report that holds a plain question file's
/// text): unchanged when it is sound already; else with its control bytes
/// written out ("\033" for Escape, "\000" for a NUL) and, when that is not
/// enough, every byte that belongs to no UTF-8 character turned into the
/// Latin-1 letter it stands for.
std::string soundText(std::string_view text);

}  // namespace qm
