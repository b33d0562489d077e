/*
 * Implements the framing around AES-256. Encipher shifts the text when asked, adds the terminator
 * and zero padding, then enciphers under the derived key text. Decipher first checks the key
 * length and that the input is whole blocks, then deciphers and strips the framing, and only after
 * that applies the inverse shift.
 */
#include "security/cipher.h"

#include <cstdint>
#include <cstring>

#include "security/aes_blocks.h"
#include "security/byte_view.h"
#include "security/password_hashes.h"

namespace qm {

namespace {

// Shifts eight bytes at a time. Both shifts are "flip the top bit", then one
// more (forward, for bytes from 0x80) or one less (back, for bytes below
// 0x80); neither step carries or borrows into the next byte.
template <bool forward>
void shiftWords(char* p, size_t n) {
  constexpr uint64_t kTopBits = 0x8080808080808080ULL, kLowBits = 0x0101010101010101ULL;
  const size_t whole = n / 8 * 8;
  for (size_t i = 0; i < whole; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    const uint64_t flipped = word ^ kTopBits;
    // (word >> 7) & kLowBits keeps each byte's old top bit in its low bit. Forward adds one only
    // where that bit was set: 0xFF flips to 0x7F, plus one gives 0x80. Back subtracts one only
    // where it was clear: 0x01 flips to 0x81, minus one gives 0x80.
    word = forward ? flipped + ((word >> 7) & kLowBits) : flipped - ((~word >> 7) & kLowBits);
    std::memcpy(p + i, &word, 8);
  }
  // The last n % 8 bytes go through the per-byte functions, which give the same results.
  for (size_t i = whole; i < n; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    p[i] = static_cast<char>(forward ? shiftByte(b) : unshiftByte(b));
  }
}

}  // namespace

void shiftBytes(std::string& bytes) { shiftWords<true>(bytes.data(), bytes.size()); }

void shiftBytes(char* bytes, size_t length) { shiftWords<true>(bytes, length); }

void unshiftBytes(std::string& bytes) { shiftWords<false>(bytes.data(), bytes.size()); }

void unshiftBytes(char* bytes, size_t length) { shiftWords<false>(bytes, length); }

size_t strippedLength(std::string_view plain) {
  size_t end = plain.find_last_not_of('\0');
  if (end == std::string_view::npos) return 0;
  // "ab|" followed by zeros gives 2, and "a||" followed by zeros gives 2, keeping one bar. All
  // zeros gives 0. Zeros inside the text survive, since the search stops at the bar.
  return plain[end] == '|' ? end : end + 1;
}

bool aesEncryptBytes(const ExamKeys& keys, std::string& data, const std::string& password, std::string& out,
                     bool shift) {
  const std::string keyText = derivedKeyText(keys, password);
  if (shift) shiftBytes(data);
  data.reserve(framedLength(data.size()));
  data += '|';
  // The bar has already been counted, so the original length is size() - 1. For 14 bytes: the bar
  // makes 15, framedLength(14) is 16, and one zero is appended.
  data.append(framedLength(data.size() - 1) - data.size(), '\0');
  out.resize(data.size());
  if (aesEcbEncrypt(bytesOf(keyText), bytesOf(data), data.size(), bytesOf(out))) return true;
  out.clear();
  return false;
}

bool aesDecryptBytes(const ExamKeys& keys, std::string_view data, const std::string& password, std::string& out,
                     bool deriveKey, bool unshift) {
  out.clear();
  const std::string keyText = deriveKey ? derivedKeyText(keys, password) : password;
  if (keyText.size() < kAesKeySize || data.size() % kAesBlockSize != 0) return false;
  out.resize(data.size());
  if (!aesEcbDecrypt(bytesOf(keyText), bytesOf(data), data.size(), bytesOf(out))) {
    out.clear();
    return false;
  }
  // The terminator and padding were never shifted, so they must be stripped before unshifting.
  // Unshifting first would turn the padding zeros into 0x7F.
  out.resize(strippedLength(out));
  if (unshift) unshiftBytes(out);
  return true;
}

}  // namespace qm
