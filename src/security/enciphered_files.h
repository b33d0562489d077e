// Enciphered question files and the loading of the current question file.
//
// An enciphered file is the framed text enciphered block by block (cipher.h),
// with no header; a password-independent file adds a 128-byte trailer after
// it (independent_files.h). "[Q]" in the deciphered text is what tells a right
// password from a wrong one; besides it, a result counts only when it ends the
// way the framing ends a text (0x7C and 1 to 16 bytes 0x00, at the end of the
// file or before such a trailer) with no 0x00 byte in the text before it, so
// that a wrong key's random bytes are not taken for a question file.
//
// A deciphered text that holds bytes no text holds is damaged, and refused as
// such (text_damage.h); a file that does not open is told apart by what is
// wrong with it (file_refusal.h). A password-independent file's trailer that
// does not open here is never read as the end of the text: such a file is
// refused as made under other installation settings.
//
// Messages go to standard error. The keys, and the name of the file to load,
// come as parameters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/exam_keys.h"
#include "security/file_in_pieces.h"
#include "security/file_refusal.h"
#include "security/independent_trailer.h"

namespace qm {

/// Length of the trailer of a password-independent file.
inline constexpr size_t kIndependentTrailerSize = 128;

/// The whole content of a regular file smaller than 2 GiB; an empty buffer
/// for anything else (missing, unreadable, a folder, a device, a pipe, too
/// big), and then, when given, `whyUnreadable` receives the system's reason
/// (empty for a file that was read, an empty one included). Never blocks on
/// a pipe.
std::string readFileBuffer(const std::string& name, std::string* whyUnreadable = nullptr);

/// The last `length` bytes (all, when fewer) of what readFileBuffer would
/// read, and into `size` the length of all of it, without reading the rest.
std::string readFileTail(const std::string& name, size_t length, size_t& size);

/// Enciphers `data` (consumed) under the derived key text of `password`,
/// shifted when `shift` is set, and puts it in place of `name` + ".qm"
/// (temporary file, then rename). False when the file could not be written;
/// the previous file of that name is then untouched.
bool writeEncryptedFile(const ExamKeys& keys, const std::string& name, const std::string& password, std::string data, bool shift);

/// Deciphers `bytes` in place under the first 32 bytes of `keyText`, keeping
/// the result only when it is a framed text (as above) that holds "[Q]", or is
/// empty when `acceptEmpty` is set; the inverse shift is then applied when
/// `unshift` is set. A text that ends the file loses its framing; one that
/// ends before a trailer keeps its framing and the trailer's 128 deciphered
/// bytes. Otherwise answers false and leaves `bytes` exactly as they were;
/// when the text was framed but holds bytes no text holds (with `unshift`),
/// `damagedAt`, when given, receives where.
bool decipherQuestionText(const ExamKeys& keys, std::string& bytes, const std::string& keyText, bool unshift,
                          bool acceptEmpty, std::optional<size_t>* damagedAt = nullptr);

/// How decipherAndValidate went.
struct DecipherOutcome {
  /// The password that opened the file.
  std::string validPassword;
  /// The trailer of a password-independent file after the text (kOpens, or
  /// kOtherSettings when it was made under other installation settings), whose
  /// bytes the sink received after the text's framing; kNone when the text
  /// ends the file. Other bytes after the text's framing are damage.
  KeyBlockState keyBlock = KeyBlockState::kNone;
  /// Why the file did not open, when it was refused for what it is (damaged,
  /// cut short, another installation's, a wrong password...).
  std::optional<FileRefusal> refusal;
};

/// Deciphers the enciphered question file or report `name` into `out`, first
/// under `password`, then under the report password of currentPassword; true
/// when one of them gives "[Q]" in a sound text. A file that is plain text (no
/// 0x00 byte, no UTF-16 byte-order mark, and "[Q]") is refused with "This
/// file isn't encrypted, it is already a decrypted file!"; one that is
/// damaged, or that opens under neither, with the line of its refusal
/// (refusalLine). A text that opens before a trailer made under other
/// settings is taken (the caller cuts the trailer, or refuses the file). With `verbose`, failures are
/// printed (a UTF-16 file is named as such); `out` is then left as it was.
/// When given, `outcome` receives how it went.
bool decipherAndValidate(const ExamKeys& keys, std::string& out, const std::string& name, const std::string& password, bool unshift,
                         bool verbose, DecipherOutcome* outcome = nullptr);

/// Takes a deciphered text piece by piece, as it is deciphered.
class DecipheredTextSink {
 public:
  virtual ~DecipheredTextSink() = default;
  /// An attempt begins whose text has at most `size` bytes: the pieces of an
  /// earlier attempt are to be forgotten.
  virtual void begin(size_t size) = 0;
  /// The next piece of the text.
  virtual void append(std::string_view piece) = 0;
};

/// The size of the pieces in which files are deciphered.
inline constexpr size_t kDecipherPieceSize = size_t{1} << 20;

/// decipherAndValidate that reads and deciphers the file a piece at a time
/// and hands the text to `sink` as it goes, so that a large file is never
/// held whole: true when the pieces of the last attempt begun make the whole
/// text. The same checks, messages and result as the other form.
bool decipherAndValidate(const ExamKeys& keys, DecipheredTextSink& sink, const std::string& name, const std::string& password,
                         bool unshift, bool verbose, DecipherOutcome* outcome = nullptr,
                         size_t pieceSize = kDecipherPieceSize);

/// The same on `file`, opened already, whose name is `name`.
bool decipherAndValidate(const ExamKeys& keys, DecipheredTextSink& sink, const FileInPieces& file, const std::string& name,
                         const std::string& password, bool unshift, bool verbose, DecipherOutcome* outcome = nullptr,
                         size_t pieceSize = kDecipherPieceSize);

/// How the bytes of a question file opened.
enum class QuestionTextSource { kNotOpened, kPlain, kShifted, kDirectKey, kDerivedKey };

/// Reads the bytes of a question file, in place, as question text, trying in
/// order: plain text, shifted text (these two only for bytes without a 0x00
/// byte that do not start with a UTF-16 byte-order mark), `password` as a
/// direct key, its derived key. A UTF-8 byte-order mark at the start of the
/// text is dropped. A file whose trailer does not open here is not tried,
/// and one whose text is damaged is not opened. kNotOpened leaves `bytes` as
/// they were, and gives `refusal`, when given, why. Prints nothing.
QuestionTextSource readQuestionText(const ExamKeys& keys, std::string& bytes, const std::string& password,
                                    FileRefusal* refusal = nullptr);

/// Whether a text read from `source` opened as plain text or under the
/// password's derived key, as the exam's own password opens it: not shifted,
/// nor under a key given directly (a start hash, as a password-independent
/// file opens). The CSV export works only then.
inline bool openedByItsPassword(QuestionTextSource source) {
  return source == QuestionTextSource::kPlain || source == QuestionTextSource::kDerivedKey;
}

/// Loads the exam's currentFile as question text under its currentPassword
/// (readQuestionText) and answers how it opened. On nothing one line was
/// printed (the system's reason for a file that cannot be read; a UTF-16 file
/// is named as such; the refusal of a file that does not open, on standard
/// error), `said`, when given, receives it, and `text` is empty: a file that
/// does not open gives no questions.
std::optional<QuestionTextSource> loadQuestionFileContent(const ExamInUse& exam, std::string& text,
                                                          std::string* said = nullptr);

}  // namespace qm
