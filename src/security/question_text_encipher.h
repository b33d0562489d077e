// Enciphering a question text into the bytes of a file that a run reads back
// as that text.
//
// Any enciphered file may be mistaken for something else when it is read
// back: ciphertext with no 0x00 byte that holds "[Q]" for plain text, a text
// that holds the marker where a trailer would begin for a password-
// independent file. So whatever enciphers a question file does it through
// encipherQuestionText, which checks what it wrote the way a run reads it
// (questionTextOfRun) and, where that would not give the text back, enciphers
// the text again with one more line break where it changes none of the
// questions.
//
// The text is read, enciphered, written and checked a piece at a time, so
// that a large file is never held whole: the check deciphers each piece as it
// is written and compares it with the text, and settles the other signs a run
// goes by from what passed and from the file's first and last bytes. Only a
// file that this cannot settle (one made to be mistaken, some short ones) is
// read back whole.
//
// Prints nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/exam_keys.h"
#include "util/file_replacement.h"

namespace qm {

/// A question text read a piece at a time, as often as it is needed.
class QuestionTextPieces {
 public:
  virtual ~QuestionTextPieces() = default;
  virtual size_t size() const = 0;
  /// Copies the `length` bytes from `from` into `out`; false when they could
  /// not be read.
  virtual bool read(size_t from, size_t length, char* out) = 0;
};

/// Where the enciphered bytes go; started again for every try.
class CipherTextSink {
 public:
  virtual ~CipherTextSink() = default;
  virtual void restart() = 0;
  virtual void append(std::string_view bytes) = 0;
  /// Everything appended since the last restart; nothing when it was lost.
  virtual std::optional<std::string> written() = 0;
};

/// A CipherTextSink that writes through a FileReplacement.
class CipherTextFile : public CipherTextSink {
 public:
  explicit CipherTextFile(FileReplacement& file) : file_(file) {}
  void restart() override { file_.truncate(0); }
  void append(std::string_view bytes) override { file_.append(bytes); }
  std::optional<std::string> written() override { return file_.written(); }

 private:
  FileReplacement& file_;
};

/// A CipherTextSink that keeps the bytes in memory.
class CipherTextString : public CipherTextSink {
 public:
  void restart() override { bytes.clear(); }
  void append(std::string_view piece) override { bytes.append(piece); }
  std::optional<std::string> written() override { return bytes; }

  std::string bytes;
};

enum class EncipherOutcome {
  kWritten,         // the sink holds the file
  kNoQuestion,      // the text holds no "[Q]" (and is not empty): no run would read it
  kNeverReadsBack,  // no try read back as the text, or a run takes the text for damage (text_damage.h)
  kUnreadable,      // the text could not be read
  kNotWritten,      // the sink lost what was written
};

/// The size of the pieces in which texts are enciphered.
inline constexpr size_t kEncipherPieceSize = size_t{1} << 18;

/// The most line breaks encipherQuestionText adds to a text.
inline constexpr size_t kMaxAddedLineBreaks = 128;

/// Writes into `out` the bytes of an enciphered question file of `text`
/// under `password` (shift on) that a run started with `password` reads back
/// as `text`; with `independent`, followed by the trailer that carries the
/// start hash of `password`, read back with no password given. Where they
/// would not read back, one more line break goes where it changes none of
/// the questions (before the first "[Q]"; at the end of a text that ends in a
/// byte 0x7F or 0xFB, which the line break keeps from being cut as framing)
/// and the text is enciphered again, up to kMaxAddedLineBreaks times.
/// `pieceSize` is rounded down to whole 16-byte blocks.
EncipherOutcome encipherQuestionText(const ExamKeys& keys, QuestionTextPieces& text, const std::string& password,
                                     bool independent, CipherTextSink& out, size_t pieceSize = kEncipherPieceSize);

/// The same for a text held whole: the bytes of the file, or nothing when no
/// try reads back (a text without "[Q]" never does, except an empty one
/// enciphered without a trailer).
std::optional<std::string> encipherQuestionText(const ExamKeys& keys, std::string text, const std::string& password,
                                                bool independent, size_t pieceSize = kEncipherPieceSize);

}  // namespace qm
