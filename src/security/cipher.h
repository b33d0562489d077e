// The program's framing around AES-256: key texts, the byte shift, the
// terminator and the zero padding. Every enciphered file (question files,
// forced files, reports, password-independent trailers) is built from these.
//
// Framed plaintext of a text: the text (shifted when asked), 0x7C, 0x00, then
// 0x00 bytes up to a multiple of 16; the terminator and the padding are never
// shifted. The key is the first 32 bytes of a key text: the derived one
// (derivedKeyText of the password) or the password itself ("direct").
//
// Files carry no header and no check value: a wrong key yields unrelated bytes,
// and callers decide by what they look for in the result. Nothing here prints.
// The derived key text takes the salt of the keys given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "config/exam_keys.h"

namespace qm {

/// Before enciphering: b < 0x80 becomes b + 0x80, anything else b - 0x7F.
/// Never produces 0x00; 0x00 and 0xFF both become 0x80.
constexpr unsigned char shiftByte(unsigned char b) {
  return static_cast<unsigned char>(b < 0x80 ? b + 0x80 : b - 0x7F);
}

/// After deciphering: g >= 0x80 becomes g - 0x80, anything else g + 0x7F.
constexpr unsigned char unshiftByte(unsigned char g) {
  return static_cast<unsigned char>(g >= 0x80 ? g - 0x80 : g + 0x7F);
}

void shiftBytes(std::string& bytes);
void shiftBytes(char* bytes, size_t length);
void unshiftBytes(std::string& bytes);
void unshiftBytes(char* bytes, size_t length);

/// Length of the ciphertext of a text of `n` bytes: 16 * ceil((n + 2) / 16).
constexpr size_t framedLength(size_t n) { return (n + 2 + 15) / 16 * 16; }

/// The length left once the framing is stripped from the end of deciphered
/// bytes: every trailing 0x00, then at most one 0x7C.
size_t strippedLength(std::string_view plain);

/// Frames `data` (shifting it first when `shift` is set; `data` is consumed)
/// and enciphers it under the derived key text of `password` into `out`.
/// False only when libcrypto fails.
bool aesEncryptBytes(const ExamKeys& keys, std::string& data, const std::string& password, std::string& out, bool shift);

/// Deciphers `data` under the derived key text of `password` (`deriveKey`) or
/// under the password itself, strips the framing and, when `unshift` is set,
/// applies the inverse shift, into `out`. A failed attempt (empty `out`,
/// false) when the key text is shorter than 32 bytes or `data` is not made of
/// whole 16-byte blocks; nothing outside `data` is ever read.
bool aesDecryptBytes(const ExamKeys& keys, std::string_view data, const std::string& password, std::string& out,
                     bool deriveKey, bool unshift);

}  // namespace qm
