// Password-independent question files: an enciphered question file followed
// by the trailer that carries the file's start hash (independent_trailer.h),
// so the file opens without its password.
//
// A password-independent file is written through encipherQuestionText
// (question_text_encipher.h), which checks it the way a run reads it.
//
// Failures go to standard error, what was made to standard output.
#pragma once

#include <string>

#include "config/exam_keys.h"

namespace qm {

/// The start hash of the password-independent file `name`, or empty text.
/// With `verbose`, says so when the name is empty or names nothing, and when
/// the file is too short to hold questions and a trailer.
std::string readIndependentKey(const ExamKeys& keys, const std::string& name, bool verbose);

/// Whether `name` is a password-independent file of these installation
/// settings: it ends in a trailer that opens here (keyBlockState), the one a
/// run takes its start hash from. A copy made under other settings is none
/// (it does not open here, and is refused as such where it is read).
bool isPasswordIndependentFile(const ExamKeys& keys, const std::string& name);

/// Writes `outputName`: the enciphered question file `inputName` (less its
/// trailer, when it already has one) followed by a trailer with the start
/// hash of the password that opened it (currentPassword, or its report
/// password): its bytes as stored, unless they would not read back
/// (encipherQuestionText). The file is read a piece at a time, twice: to
/// validate it, then to encipher its text again. False, with messages
/// printed and nothing written (an earlier output file stays as it was),
/// when the file does not open (damaged, cut short, a wrong password...), is
/// a password-independent copy made under other installation settings,
/// holds a line that is not UTF-8, cannot be read, would not read back or
/// the output cannot be written.
bool makePasswordIndependent(const ExamKeys& keys, const std::string& inputName, const std::string& outputName);

}  // namespace qm
