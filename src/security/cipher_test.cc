/*
 * Tests the framing in cipher.h under fixture keys. It covers the shift over all 256 byte values
 * and its word-wise form, framed lengths and round trips, what stripping keeps, the unshifted
 * mode, direct keys from startHash, failed attempts on short keys and cut ciphertext, and
 * byte-for-byte agreement with the openssl command. The helpers wrap encipher and decipher in
 * EXPECT_TRUE. rawBlocks deciphers without stripping, so tests can inspect the framed plaintext
 * itself.
 */
#include "security/cipher.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "security/aes_blocks.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

class CipherTest : public ::testing::Test {
 protected:
  void SetUp() override { initGlobalState(); }

  // The text is taken by value because aesEncryptBytes shifts and frames the string it is given.
  std::string encipher(std::string text, const std::string& password, bool shift = true) {
    std::string out;
    EXPECT_TRUE(aesEncryptBytes(keys, text, password, out, shift));
    return out;
  }
  std::string decipher(const std::string& data, const std::string& password, bool derive = true, bool unshift = true) {
    std::string out;
    EXPECT_TRUE(aesDecryptBytes(keys, data, password, out, derive, unshift));
    return out;
  }
  // The plaintext blocks as they went into the cipher.
  std::string rawBlocks(const std::string& cipher, const std::string& password) {
    // Calls aesEcbDecrypt directly, so nothing strips the terminator or padding or undoes the
    // shift.
    const std::string key = derivedKeyText(keys, password);
    std::string plain(cipher.size(), '\0');
    EXPECT_TRUE(aesEcbDecrypt(reinterpret_cast<const unsigned char*>(key.data()),
                              reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size(),
                              reinterpret_cast<unsigned char*>(plain.data())));
    return plain;
  }
  ExamInUse keys = qmtest::fixtureKeys();
};

TEST_F(CipherTest, ShiftTableAndEveryByteValue) {
  const struct {
    unsigned char byte, shifted, back;
  } samples[] = {{0x00, 0x80, 0x00}, {0x41, 0xC1, 0x41}, {0x7C, 0xFC, 0x7C}, {0x7F, 0xFF, 0x7F},
                 {0x80, 0x01, 0x80}, {0xFB, 0x7C, 0xFB}, {0xFE, 0x7F, 0xFE}, {0xFF, 0x80, 0x00}};
  for (const auto& s : samples) {
    EXPECT_EQ(shiftByte(s.byte), s.shifted) << int(s.byte);
    EXPECT_EQ(unshiftByte(shiftByte(s.byte)), s.back) << int(s.byte);
  }
  // These are values shiftByte never produces (0x00) or the terminator (0x7C); unshifting them
  // must still follow the table.
  EXPECT_EQ(unshiftByte(0x00), 0x7F);
  EXPECT_EQ(unshiftByte(0x7C), 0xFB);
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_NE(shiftByte(byte), 0x00) << b;
    EXPECT_EQ(unshiftByte(shiftByte(byte)), b == 0xFF ? 0x00 : byte) << b;
  }
  // The whole-text shifts agree with the byte shifts at every position.
  for (size_t offset : {0u, 3u}) {
    std::string all(offset, 'x');
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string shifted = all, unshifted = all;
    shiftBytes(shifted);
    unshiftBytes(unshifted);
    for (size_t i = 0; i < all.size(); ++i) {
      const auto byte = static_cast<unsigned char>(all[i]);
      EXPECT_EQ(static_cast<unsigned char>(shifted[i]), shiftByte(byte)) << i;
      EXPECT_EQ(static_cast<unsigned char>(unshifted[i]), unshiftByte(byte)) << i;
    }
  }
}

TEST_F(CipherTest, FramedLengthsAndRoundTrips) {
  const struct {
    size_t textLength, cipherLength;
  } cases[] = {{0, 16}, {14, 16}, {15, 32}, {30, 32}, {31, 48}, {46, 48}, {47, 64}};
  for (const auto& c : cases) {
    EXPECT_EQ(framedLength(c.textLength), c.cipherLength);
    std::string text;
    for (size_t i = 0; i < c.textLength; ++i) text += static_cast<char>('A' + i % 26);
    const std::string cipher = encipher(text, "pw");
    EXPECT_EQ(cipher.size(), c.cipherLength) << c.textLength;
    EXPECT_EQ(decipher(cipher, "pw"), text) << c.textLength;
    // Terminator and padding go in unshifted, after the shifted text.
    const std::string plain = rawBlocks(cipher, "pw");
    EXPECT_EQ(plain[c.textLength], '|');
    EXPECT_EQ(plain.find_first_not_of('\0', c.textLength + 1), std::string::npos);
    if (c.textLength > 0) {
      // 'A' (0x41) goes in as 0xC1, which shows the text is shifted while the bar after it is not.
      EXPECT_EQ(static_cast<unsigned char>(plain[0]), shiftByte('A'));
    }
  }
}

TEST_F(CipherTest, EmptyTextIsOneBlockOfTerminatorAndZeros) {
  const std::string cipher = encipher("", "pw");
  EXPECT_EQ(rawBlocks(cipher, "pw"), std::string("|") + std::string(15, '\0'));
  EXPECT_EQ(decipher(cipher, "pw"), "");
}

TEST_F(CipherTest, OnlyTheTerminatorIsStripped) {
  // A final bar in the text survives because only one is stripped. 0xFB, which becomes 0x7C in the
  // shifted text, survives because stripping looks at the bytes before they are unshifted. A lone
  // 0x00 shifts to 0x80, so it is not mistaken for padding.
  const struct {
    std::string text, back;
  } cases[] = {
      {"ends with a bar|", "ends with a bar|"},
      {"ends in \xFB", "ends in \xFB"},  // 0xFB shifts to 0x7C, the terminator's value
      {"\xFB\xFB|", "\xFB\xFB|"},
      {std::string("\xFFz\xFF", 3), std::string("\0z\0", 3)},  // 0xFF comes back as 0x00
      {std::string(1, '\0'), std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(decipher(encipher(c.text, "pw"), "pw"), c.back);
}

TEST_F(CipherTest, WithoutTheShiftTrailingZerosComeBack) {
  const std::string text("abc\0\0", 5);
  // Unshifted trailing zeros sit before the bar. Stripping stops at the bar, the last nonzero
  // byte, so the zeros come back.
  EXPECT_EQ(decipher(encipher(text, "pw", false), "pw", true, false), text);
}

TEST_F(CipherTest, StartHashOpensInDirectMode) {
  const std::string text = "[Q]What?[1]This";
  const std::string cipher = encipher(text, "secret");
  // This passes only if startHash of a password shares its first 32 bytes with the derived key
  // text the encipher side used.
  EXPECT_EQ(decipher(cipher, startHash(keys, "secret"), false), text);
  // Only the first 32 bytes of a direct key count.
  EXPECT_EQ(decipher(cipher, startHash(keys, "secret") + "anything", false), text);
  // The wrong key still returns true, since there is no check value; only the bytes differ.
  EXPECT_NE(decipher(cipher, "other"), text);
}

TEST_F(CipherTest, FailedAttemptsReadNothingBeyondTheInput) {
  const std::string cipher = encipher("[Q]What is the answer to this question?", "pw");
  // 39 characters plus 2 framing bytes make 41, which rounds up to 48.
  ASSERT_EQ(cipher.size(), 48u);
  std::string out = "old";
  // A direct key text shorter than 32 bytes has no key.
  EXPECT_FALSE(aesDecryptBytes(keys, cipher, startHash(keys, "pw").substr(0, 31), out, false, true));
  EXPECT_EQ(out, "");
  for (size_t cut : {1u, 15u, 17u, 31u}) {
    // The cuts leave 47, 33, 31 and 17 bytes, none of them a multiple of 16.
    EXPECT_FALSE(aesDecryptBytes(keys, std::string_view(cipher).substr(0, cipher.size() - cut), "pw", out, true, true));
    EXPECT_EQ(out, "");
  }
  // Empty input is zero whole blocks and is accepted, giving empty output.
  EXPECT_TRUE(aesDecryptBytes(keys, std::string_view(), "pw", out, true, true));
  EXPECT_EQ(out, "");
}

// The ciphertext is exactly what the openssl tool makes of the framed bytes
// under the 32 ASCII bytes of the key text.
TEST_F(CipherTest, MatchesOpensslEncOverTheFramedBytes) {
  qmtest::TempDir dir;
  std::string text = "[Q]Qual \xC3\xA9 o comando?[W]ls -l\n|";
  std::string framed = text;
  shiftBytes(framed);
  framed += '|';
  // framed already holds the text plus the bar, so the target length comes from the text's own
  // length.
  framed.append(framedLength(text.size()) - framed.size(), '\0');
  const std::string framedFile = dir.write("framed", framed);

  std::string keyHex;
  // openssl -K takes the key as 64 hex digits. -nopad is needed because the framing already fills
  // whole blocks.
  for (unsigned char c : derivedKeyText(keys, "pw").substr(0, 32)) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", c);
    keyHex += pair;
  }
  const std::string ours = encipher(text, "pw");
  auto result = qmtest::runCommand({"/usr/bin/openssl", "enc", "-aes-256-ecb", "-nopad", "-K", keyHex, "-in",
                                    framedFile, "-out", dir.file("theirs")});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(readFileToString(dir.file("theirs")), ours);

  dir.write("ours", ours);
  result = qmtest::runCommand({"/usr/bin/openssl", "enc", "-d", "-aes-256-ecb", "-nopad", "-K", keyHex, "-in",
                               dir.file("ours"), "-out", dir.file("back")});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // Deciphering with openssl gives back the framed bytes unstripped, the shifted text included.
  EXPECT_EQ(readFileToString(dir.file("back")), framed);
}

}  // namespace
}  // namespace qm
