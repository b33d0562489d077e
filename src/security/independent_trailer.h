// The trailer of a password-independent question file: 128 bytes after the
// enciphered question text that carry the file's start hash, enciphered under
// the installation's default password, so the file opens without its
// password.
//
// Trailer: an 80-byte marker record (independentMarker, framed and
// enciphered) then a 48-byte start-hash record (the 32 digits, framed and
// enciphered), both shifted and under the derived key of defaultPassword.
// Readers decipher only the blocks that hold the digits.
//
// The installation values come with the keys given. Prints nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/exam_keys.h"

namespace qm {

/// The trailer that carries the start hash of `password`.
std::string independentTrailer(const ExamKeys& keys, const std::string& password);

/// What the last 128 bytes of a file (`trailer`) are.
enum class KeyBlockState {
  kNone,           // no trailer: the file is not password-independent
  kOpens,          // a trailer of this installation's settings
  kOtherSettings,  // a trailer made under other installation settings
  kDamaged,        // a trailer of these settings whose digits are damaged
};

/// Tells a trailer by its shape, whatever the settings it was made under:
/// the last blocks of its two records hold the same framing under the same
/// key, so they are the same 16 bytes, which the last blocks of an ordinary
/// enciphered file never are (a text holds no 0x00 byte, its framing block
/// does). Files of 144 bytes or less never have one.
KeyBlockState keyBlockState(const ExamKeys& keys, std::string_view trailer, size_t fileSize);

/// Whether the first 64 bytes of `trailer` (the last 128 bytes of a file)
/// open to this installation's marker, as every trailer's do. Programs before
/// this one took any such file for password-independent.
bool markerOpensIn(const ExamKeys& keys, std::string_view trailer);

/// The start hash carried by `trailer` (the last 128 bytes of a file), or
/// empty text when it is no trailer of this program that opens under these
/// settings with 32 hexadecimal digits.
std::string startHashInTrailer(const ExamKeys& keys, std::string_view trailer);

/// The start hash carried by the trailer of `bytes` (a whole file), or empty
/// text when they end in no trailer of this program (files of 144 bytes or
/// less never do).
std::string trailerStartHash(const ExamKeys& keys, const std::string& bytes);

/// The text of a password-independent file once its 128-byte trailer and the
/// framing bytes (0x7F and 0xFB) before it are cut off.
void cutIndependentTrailer(std::string& text);

/// The question text a run started with `password` reads from a file of
/// these bytes, as main and the session driver read it: a trailer's start
/// hash takes the place of the password, and the trailer is cut. Nothing when
/// the file does not open. Prints nothing.
std::optional<std::string> questionTextOfRun(const ExamKeys& keys, std::string bytes, const std::string& password);

}  // namespace qm
