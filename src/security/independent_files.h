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
// Messages go to standard output. Main thread only (reads the settings).
#pragma once

#include <string>

namespace qm {

/// The start hash carried by the trailer of `bytes` (a whole file), or empty
/// text when they end in no trailer of this program (files of 144 bytes or
/// less never do).
std::string trailerStartHash(const std::string& bytes);

/// The start hash of the password-independent file `name`, or empty text.
/// With `verbose`, says so when the name is empty or names nothing, and when
/// the file is too short to hold questions and a trailer.
std::string readIndependentKey(const std::string& name, bool verbose);

/// Writes `outputName`: the bytes of the enciphered question file `inputName`
/// (less its trailer, when it already has one) followed by a trailer with the
/// start hash of the password that opened it (currentPassword, or its report
/// password). False, with messages printed and nothing written, when the file
/// does not open or the output cannot be written.
bool makePasswordIndependent(const std::string& inputName, const std::string& outputName);

}  // namespace qm
