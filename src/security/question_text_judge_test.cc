/*
 * Checks the streaming judges against answers taken from the whole bytes. TagAndZeroScan's offsets
 * are compared with std::string::find on strings cut at random. QuestionTextJudge's verdict on
 * deciphered plaintexts, fed in random pieces, is compared with the expected length, including
 * that hopeless is never reported for a text that is found in the end.
 */
#include "security/question_text_judge.h"

#include <gtest/gtest.h>

#include <random>

#include "security/aes_blocks.h"
#include "security/cipher.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"

namespace qm {
namespace {

// Cuts `bytes` into pieces of random sizes (some empty), fed one by one.
template <typename Feed>
void feedInPieces(std::string_view bytes, std::mt19937& random, size_t largest, Feed feed) {
  // Sizes may be 0, so empty pieces are fed too; the loop still ends because each nonzero draw
  // advances at.
  std::uniform_int_distribution<size_t> size(0, largest);
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = std::min(size(random), bytes.size() - at);
    feed(bytes.substr(at, length));
    at += length;
  }
}

TEST(TagAndZeroScan, FindsTheFirstOfEachWhateverThePieces) {
  const std::string tag = "[Q]";
  // The cases put a whole or partial tag across cuts, let a '[' overlap the tag, and place a 0x00
  // byte before, after or with no tag.
  const std::string cases[] = {
      "",           "[Q]",         "x[Q]y[Q]", "[Q",          "[[Q]",      std::string("a\0[Q]\0", 6),
      "[Q[Q]]",     "xx[x[Q",      "[Q]" + std::string(1, '\0'), std::string("\0\0", 2), "no tag at all"};
  std::mt19937 random(7);
  for (const std::string& bytes : cases) {
    const size_t zero = bytes.find('\0');
    const size_t tagAt = bytes.find(tag);
    const size_t tagEnd = tagAt == std::string::npos ? std::string::npos : tagAt + tag.size();
    for (int round = 0; round < 50; ++round) {
      TagAndZeroScan scan(tag);
      // Pieces of at most 3 bytes cut the 3-byte tag at every place over the 50 rounds.
      feedInPieces(bytes, random, 3, [&](std::string_view piece) { scan.feed(piece); });
      EXPECT_EQ(scan.fed(), bytes.size());
      EXPECT_EQ(scan.firstZero(), zero) << ::testing::PrintToString(bytes);
      EXPECT_EQ(scan.firstTagEnd(), tagEnd) << ::testing::PrintToString(bytes);
    }
  }
}

// Plaintexts deciphered as a whole and in pieces get the same verdict, and a
// judge that gave up never finds a text after all.
TEST(QuestionTextJudge, PiecesGiveTheVerdictOfTheWhole) {
  const ExamInUse keys = qmtest::fixtureKeys();
  // The key the ciphertexts are made under, so the test can decipher each one whole itself.
  const std::string keyText = derivedKeyText(keys, "pw");
  const unsigned char* key = reinterpret_cast<const unsigned char*>(keyText.data());
  auto encipher = [&](std::string text, bool shift) {
    std::string out;
    EXPECT_TRUE(aesEncryptBytes(keys, text, "pw", out, shift));
    return out;
  };
  // 64 bytes framed to 80 and 32 framed to 48 make a 128-byte trailer whose last block also ends
  // in framing; the end of the file is then kept too, but dies on the first text's 0x00 bytes, and
  // the end before the trailer gives 16 + 128.
  const std::string framedTrailer = encipher(std::string(64, 'm'), true) + encipher(std::string(32, 'h'), true);
  const struct {
    std::string cipher;
    bool acceptEmpty;
    std::optional<size_t> length;
  } cases[] = {
      {encipher("[Q]Text", true), false, 7},
      {encipher("", true), false, std::nullopt},
      {encipher("", true), true, 0},
      {encipher("Notes, no tag", true), false, std::nullopt},
      {encipher("[Q]Text", true) + std::string(128, 'x'), false, 16 + 128},
      {encipher("[Q]Text", true) + framedTrailer, false, 16 + 128},
      {encipher(std::string(40, 'a') + "[Q]", true), false, 43},
      {encipher(std::string("[Q]a\0b", 6), false), false, std::nullopt},  // a 0x00 in the text
      {encipher(std::string(100, 'z') + std::string("\0[Q]", 4), false), false, std::nullopt},
      {encipher("[Q]" + std::string(5000, 'q'), true), false, 5003},
  };
  std::mt19937 random(11);
  for (const auto& c : cases) {
    const size_t n = c.cipher.size();
    std::string plain(n, '\0');
    ASSERT_TRUE(aesEcbDecrypt(key, reinterpret_cast<const unsigned char*>(c.cipher.data()), n,
                              reinterpret_cast<unsigned char*>(plain.data())));
    // Reads from the whole plaintext, so findEnds sees the same bytes that feed gets.
    auto decipher = [&](size_t from, size_t length, unsigned char* out) {
      std::copy_n(plain.data() + from, length, reinterpret_cast<char*>(out));
      return true;
    };
    // Each case is judged 20 times with new cuts: the first 10 in pieces of up to 17 bytes, about
    // one block, the rest in pieces of up to 700.
    for (int round = 0; round < 20; ++round) {
      QuestionTextJudge judge(n, true, c.acceptEmpty);
      const bool framed = judge.findEnds(decipher);
      EXPECT_LE(judge.shortestLength(), n);
      // No framed end counts as giving up, as findEnds then says the key is wrong.
      bool gaveUp = !framed;
      if (framed) {
        feedInPieces(plain, random, round < 10 ? 17 : 700, [&](std::string_view piece) {
          judge.feed(piece);
          // Once hopeless is reported, gaveUp stays true, so a judge that gave up and then found a
          // text fails the check below.
          gaveUp = gaveUp || judge.hopeless();
        });
      }
      const std::optional<size_t> length = framed ? judge.textLength() : std::nullopt;
      EXPECT_EQ(length, c.length) << ::testing::PrintToString(c.cipher.size());
      EXPECT_EQ(gaveUp, !length.has_value());
      if (length) {
        // shortestLength bounds every answer from below; an end before a trailer answers the whole
        // size.
        EXPECT_GE(*length, judge.shortestLength());
      }
    }
  }
}

}  // namespace
}  // namespace qm
