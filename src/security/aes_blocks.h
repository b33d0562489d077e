// AES-256 over whole 16-byte blocks, each block on its own (ECB), as the
// enciphered files of the program use it. The cipher is OpenSSL's libcrypto;
// the program's framing around it lives in cipher.h.
//
// Pure functions, safe from any thread. One cipher context serves the whole
// buffer, so a large file costs one key schedule, not one per block.
#pragma once

#include <cstddef>

namespace qm {

inline constexpr size_t kAesBlockSize = 16;
inline constexpr size_t kAesKeySize = 32;

/// Enciphers `length` bytes of `in` into `out` (which may be `in`).
/// REQUIRES: `key` holds 32 bytes; `length` is a multiple of 16.
/// False only when libcrypto refuses, which a sound installation never does.
bool aesEcbEncrypt(const unsigned char* key, const unsigned char* in, size_t length, unsigned char* out);

/// The inverse of aesEcbEncrypt, with the same requirements.
bool aesEcbDecrypt(const unsigned char* key, const unsigned char* in, size_t length, unsigned char* out);

}  // namespace qm
