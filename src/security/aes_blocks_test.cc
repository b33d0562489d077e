/*
 * Tests the raw AES-256 ECB block functions: a published vector in both directions, two identical
 * blocks enciphered in place into two identical ciphertext blocks, and the refusal of any length
 * that is not a whole number of blocks.
 */
#include "security/aes_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

std::vector<unsigned char> fromHex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  // Reads two hex digits per byte; a trailing odd digit is dropped, because the loop needs both
  // characters of a pair.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The AES-256 example vector of FIPS-197, appendix C.3.
TEST(AesBlocks, Fips197Aes256Vector) {
  const auto key = fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const auto plain = fromHex("00112233445566778899aabbccddeeff");
  const auto cipher = fromHex("8ea2b7ca516745bfeafc49904b496089");
  std::vector<unsigned char> out(16);
  ASSERT_TRUE(aesEcbEncrypt(key.data(), plain.data(), 16, out.data()));
  EXPECT_EQ(out, cipher);
  ASSERT_TRUE(aesEcbDecrypt(key.data(), cipher.data(), 16, out.data()));
  EXPECT_EQ(out, plain);
}

TEST(AesBlocks, EveryBlockIsEncipheredOnItsOwnAndInPlace) {
  const auto key = fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  auto data = fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
  ASSERT_TRUE(aesEcbEncrypt(key.data(), data.data(), data.size(), data.data()));
  EXPECT_EQ(data, fromHex("8ea2b7ca516745bfeafc49904b4960898ea2b7ca516745bfeafc49904b496089"));
}

TEST(AesBlocks, RefusesAPartialBlock) {
  const std::vector<unsigned char> key(32, 'k'), data(20, 0);
  std::vector<unsigned char> out(32);
  EXPECT_FALSE(aesEcbDecrypt(key.data(), data.data(), data.size(), out.data()));
  // A length of zero counts as whole blocks, so it succeeds and writes nothing; 20 bytes is one
  // block and four spare bytes, so it fails.
  EXPECT_TRUE(aesEcbDecrypt(key.data(), data.data(), 0, out.data()));
}

}  // namespace
}  // namespace qm
