// Why a file does not open as an enciphered question file or report, told
// apart as far as its bytes allow, and the line that says so.
//
// Enciphered files carry no header and no check value, so a file that no key
// opens is looked at again: text is no enciphered file at all; a length that
// is not whole 16-byte blocks was cut or changed on the way (a copy that
// turned every line feed into CR LF is named as such); a trailer of a
// password-independent file that does not open here was made under other
// installation settings; a key under which most blocks read as text is the
// right one, and then the file is damaged (TextDamageCheck) or cut short at a
// block's end. Only when no key reads any of it as text can the password be
// wrong, or the file come from a machine with other settings: the line says
// both, with the settings file in use.
//
// Prints nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "config/exam_keys.h"

namespace qm {

enum class FileFault {
  kNotEnciphered,      // text, or nothing at all: no enciphered file
  kNotWholeBlocks,     // a length that is not whole blocks: cut or changed on the way
  kLineEndsConverted,  // every line feed of it became CR LF on the way
  kCutShort,           // whole blocks that open, whose end is missing
  kDamaged,            // bytes that no text holds, from `at` on
  kNoQuestion,         // a sound enciphered text without "[Q]"
  kOtherSettingsIndependent,
  kWrongPassword,      // or made with other installation settings
};

struct FileRefusal {
  FileFault fault = FileFault::kWrongPassword;
  size_t at = 0;  // kDamaged: the offset in the file of the first damaged byte
};

/// Reads `length` bytes of the file from `from` into `out`; false when they
/// could not be read.
using FileBytes = std::function<bool(size_t from, size_t length, char* out)>;

/// What is wrong with a file of `size` bytes that opened under none of
/// `keyTexts` (each a key text: its first 32 bytes are the key). A file that
/// cannot be read is taken as one no key opens.
FileRefusal diagnoseUnopened(const ExamKeys& keys, size_t size, const FileBytes& read,
                             const std::vector<std::string>& keyTexts);

/// The same for bytes held whole.
FileRefusal diagnoseUnopened(const ExamKeys& keys, const std::string& bytes, const std::vector<std::string>& keyTexts);

/// The line, ended by "\n", that says why the file `name` does not open (a
/// wrong password names the keys' settingsFile).
/// `passwordGiven`: a password was given for it; else a wrong password is
/// named as a missing one.
std::string refusalLine(const ExamKeys& keys, const std::string& name, const FileRefusal& refusal,
                        bool passwordGiven);

/// The key texts a run tries on a file under `password`: the password itself,
/// when it is long enough to be a key (a start hash), then its derived key.
std::vector<std::string> runKeyTexts(const ExamKeys& keys, const std::string& password);

}  // namespace qm
