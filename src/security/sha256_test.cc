/*
 * Checks sha256Hex against fixed digests, from the empty text to a million bytes, and shows two
 * input rules: hashing stops at the first NUL byte, and every other byte value, high bytes
 * included, is hashed unchanged.
 */
#include "security/sha256.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Sha256Hex, KnownAnswers) {
  const struct {
    std::string text, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
       "nopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) EXPECT_EQ(sha256Hex(c.text), c.digest) << c.text.substr(0, 20);
}

// Both a NUL in the middle and a leading NUL cut the text there, so a leading one leaves the
// digest of the empty text.
TEST(Sha256Hex, StopsAtTheFirstNulByte) {
  EXPECT_EQ(sha256Hex(std::string("a\0b", 3)), sha256Hex("a"));
  EXPECT_EQ(sha256Hex(std::string("\0abc", 4)), sha256Hex(""));
}

TEST(Sha256Hex, HashesEveryByteValueAsItIs) {
  std::string all;
  // The loop starts at 1 because a 0 byte would end the hashed text; bytes 1 to 255 cover every
  // other value once.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(sha256Hex(all), "929351ec9c272028c6c70f92a33c69059639c1ef81d7baea0650552d39730266");
  EXPECT_EQ(sha256Hex("\xC3\xA9"), "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
}

}  // namespace
}  // namespace qm
