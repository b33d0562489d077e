// Whether the bytes one key deciphers from an enciphered question file are a
// question text, judged piece by piece as they are deciphered, so that a
// large file need not be held whole and a wrong key is given up early.
//
// A framed text ends with 0x7C and 1 to 16 bytes 0x00 (cipher.h), at the end
// of the file or before the 128-byte trailer of a password-independent file;
// both places are judged, the end of the file first (under the default
// password's key the trailer itself ends the way the framing does). A text
// counts when it holds "[Q]" (as the byte shift writes it, when the text is
// to be unshifted) and no 0x00 byte, or is empty where that is accepted, so
// that a wrong key's random bytes are not taken for a question file.
//
// The caller deciphers; nothing here reads files or prints. One owner.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Where, in bytes fed piece by piece, the first 0x00 byte is and where the
/// first `tag` ends; std::string_view::npos while there is none.
class TagAndZeroScan {
 public:
  explicit TagAndZeroScan(std::string_view tag) : tag_(tag) {}
  void feed(std::string_view bytes);
  size_t fed() const { return fed_; }
  size_t firstZero() const { return firstZero_; }
  size_t firstTagEnd() const { return firstTagEnd_; }

 private:
  std::string_view tag_;
  size_t fed_ = 0;
  size_t firstZero_ = std::string_view::npos;
  size_t firstTagEnd_ = std::string_view::npos;
  std::string carry_;  // the last bytes fed, for a tag cut between pieces
};

/// The number of bytes the framing puts at the end of deciphered bytes (0x7C
/// and 1 to 16 bytes 0x00), or 0 when they do not end that way.
size_t framingTailLength(std::string_view plain);

class QuestionTextJudge {
 public:
  /// Deciphers `length` bytes of ciphertext from offset `from` into `out`;
  /// false when that fails.
  using BlockDecipher = std::function<bool(size_t from, size_t length, unsigned char* out)>;

  /// Judges `size` deciphered bytes, `shifted` when the text is to be
  /// unshifted. REQUIRES: `size` is a multiple of 16 above 0.
  QuestionTextJudge(size_t size, bool shifted, bool acceptEmpty);

  /// Deciphers the two blocks before each place where the text may end and
  /// keeps those that end the way the framing does. False when none does: the
  /// key is wrong.
  bool findEnds(const BlockDecipher& decipher);

  /// The shortest length textLength() can answer: the bytes after it are part
  /// of the result only when the text ends before a trailer.
  size_t shortestLength() const;

  /// The next deciphered bytes, in order, before the inverse shift.
  void feed(std::string_view bytes);

  /// Whether no question text can come out of these bytes, whatever follows.
  bool hopeless() const;

  /// Once all the bytes were fed: the length of the result when they hold a
  /// question text. A text that ends the file is taken without its framing;
  /// one that ends before a trailer with all the bytes after it (its framing
  /// and the trailer's bytes), since readers cut the trailer by its length.
  std::optional<size_t> textLength() const;

  /// Once all the bytes were fed, for a question text: where the text itself
  /// ends, before its framing (and the trailer after it, when there is one).
  std::optional<size_t> textEnd() const;

  /// The earliest place where the text may end: every byte before it is text.
  size_t earliestTextEnd() const;

 private:
  struct End {
    size_t text;  // where the text ends, the framing after it
    bool endsFile;
  };
  const End* validEnd() const;
  bool dead(const End& end) const;
  bool valid(const End& end) const;

  size_t size_;
  bool acceptEmpty_;
  End ends_[2];
  size_t endCount_ = 0;
  TagAndZeroScan scan_;
};

}  // namespace qm
