/*
 * Searches for a printable 16-byte block whose ECB encryption under a password's derived key holds
 * "[Q]" and no zero byte. Candidates are numbered and written in base 64 over a 64-character
 * alphabet, then shifted, enciphered in batches and scanned in numbering order.
 */
#include "support/mistaken_ciphertext.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "security/aes_blocks.h"
#include "security/cipher.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"

namespace qmtest {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";

// The candidate block of number `n`: its digits in base 64.
std::string candidate(unsigned long long n) {
  // Sixteen base-64 digits, least significant first, give each number a distinct block: 1 becomes
  // "B" followed by fifteen "A".
  std::string block(16, ' ');
  for (char& c : block) {
    c = kAlphabet[n % 64];
    n /= 64;
  }
  return block;
}

}  // namespace

std::string blockEncipheringToQuestionTag(const std::string& password, int skip) {
  const std::string key = qm::derivedKeyText(fixtureKeys(), password);
  // About one block in 1.2 million qualifies: many blocks per cipher call.
  constexpr size_t kBatch = 1 << 16;
  std::string plain(kBatch * 16, '\0'), cipher(kBatch * 16, '\0');
  // Only numbers below 2^32 are tried; when all fail, it throws.
  for (unsigned long long base = 0; base < (1ull << 32); base += kBatch) {
    for (size_t i = 0; i < kBatch; ++i) {
      std::string block = candidate(base + i);
      // The shifted block is what gets enciphered; the unshifted candidate is what is returned.
      qm::shiftBytes(block);
      plain.replace(i * 16, 16, block);
    }
    qm::aesEcbEncrypt(reinterpret_cast<const unsigned char*>(key.data()),
                      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                      reinterpret_cast<unsigned char*>(cipher.data()));
    for (size_t i = 0; i < kBatch; ++i) {
      const std::string_view block(cipher.data() + i * 16, 16);
      if (block.find("[Q]") == std::string_view::npos || block.find('\0') != std::string_view::npos) continue;
      // skip counts matches down, so skip = 2 returns the third match.
      if (skip-- == 0) return candidate(base + i);
    }
  }
  throw std::runtime_error("no block enciphers to \"[Q]\"");
}

}  // namespace qmtest
