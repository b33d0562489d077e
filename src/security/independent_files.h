// Password-independent question files: an enciphered question file followed
// by a 128-byte trailer that carries the file's start hash, enciphered under
// the installation's default password, so the file opens without its
// password.
//
// Trailer: an 80-byte marker record (independentMarker, framed and
// enciphered) then a 48-byte start-hash record (the 32 digits, framed and
// enciphered), both shifted and under the derived key of defaultPassword.
// Readers decipher only the blocks that hold the digits.
//
// Any enciphered file may be mistaken for something else when it is read
// back: ciphertext with no 0x00 byte that holds "[Q]" for plain text, a text
// that holds the marker where a trailer would begin for a password-
// independent file. So whatever enciphers a question file does it through
// encipherQuestionText, which checks the result the way a run reads it.
//
// Messages go to standard output. Main thread only (reads the settings).
#pragma once

#include <optional>
#include <string>

namespace qm {

/// The start hash carried by the trailer of `bytes` (a whole file), or empty
/// text when they end in no trailer of this program (files of 144 bytes or
/// less never do).
std::string trailerStartHash(const std::string& bytes);

/// The text of a password-independent file once its 128-byte trailer and the
/// framing bytes (0x7F and 0xFB) before it are cut off.
void cutIndependentTrailer(std::string& text);

/// The question text a run started with `password` reads from a file of
/// these bytes, as main and the session driver read it: a trailer's start
/// hash takes the place of the password, and the trailer is cut. Nothing when
/// the file does not open. Prints nothing.
std::optional<std::string> questionTextOfRun(std::string bytes, const std::string& password);

/// The start hash of the password-independent file `name`, or empty text.
/// With `verbose`, says so when the name is empty or names nothing, and when
/// the file is too short to hold questions and a trailer.
std::string readIndependentKey(const std::string& name, bool verbose);

/// The most line breaks encipherQuestionText adds to a text.
inline constexpr size_t kMaxAddedLineBreaks = 128;

/// The bytes of an enciphered question file of `text` under `password`
/// (shift on) that a run started with `password` reads back as `text`; with
/// `independent`, followed by the trailer that carries the start hash of
/// `password`, read back with no password given. Where they would not read
/// back, one more line break goes where it changes none of the questions
/// (before the first "[Q]"; at the end of a text that ends in a byte 0x7F or
/// 0xFB, which the line break keeps from being cut as framing) and the text
/// is enciphered again, up to kMaxAddedLineBreaks times. Nothing when it
/// never reads back (a text without "[Q]" never does).
std::optional<std::string> encipherQuestionText(std::string text, const std::string& password, bool independent);

/// Writes `outputName`: the enciphered question file `inputName` (less its
/// trailer, when it already has one) followed by a trailer with the start
/// hash of the password that opened it (currentPassword, or its report
/// password): its bytes as stored, unless they would not read back
/// (encipherQuestionText). False, with messages printed and nothing written,
/// when the file does not open, holds a line that is not UTF-8, would not
/// read back or the output cannot be written.
bool makePasswordIndependent(const std::string& inputName, const std::string& outputName);

}  // namespace qm
