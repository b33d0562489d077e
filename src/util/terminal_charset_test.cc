/*
 * Checks KeyDecoder and TerminalCharset against codesets given by name. Each table case builds a
 * charset, feeds a fresh decoder the keys as the splitter hands them on, calls finish, and
 * compares the letters that come out. The other tests check that the lead byte of a multi-byte
 * letter is held until finish turns it into U+FFFD, and how each set's letters are classed by
 * their bytes.
 */
#include "util/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Decoding Latin-1 keys switches the echo to Latin-1 for the rest of the
// process; each test here leaves it as it found it.
class KeyDecoderTest : public testing::Test {
 protected:
  void TearDown() override { forgetTheKeysSet(); }
};

// Each byte becomes one key code from 0 to 255; the unsigned char cast keeps bytes from 0x80 up
// from turning negative.
KeySequence codesOf(const std::string& bytes) {
  KeySequence codes;
  for (char byte : bytes) codes.push_back(static_cast<unsigned char>(byte));
  return codes;
}

// One case: `keys` is the decoder's input, one key per element, and `letters` is the output
// expected after finish.
struct Decoded {
  const char* name;
  const char* codeset;
  std::vector<KeySequence> keys;  // as the splitter hands them on
  std::vector<KeySequence> letters;
};

TEST_F(KeyDecoderTest, ReadsLettersInTheTerminalsSet) {
  // The UTF-8 bytes of U+FFFD as one key: what a byte the set lacks, or a letter cut short,
  // becomes.
  const KeySequence replacement = codesOf("\ufffd");
  const Decoded cases[] = {
      {"UTF-8 letters", "UTF-8", {codesOf("\u00e3"), {'o'}}, {codesOf("\u00e3"), {'o'}}},
      {"a Latin-1 byte under UTF-8", "UTF-8", {{0xE3}, {'o'}}, {codesOf("\u00e3"), {'o'}}},
      {"Latin-1 bytes cut into a letter", "UTF-8", {{0xE9, 0xA9}}, {codesOf("\u00e9"), codesOf("\u00a9")}},
      {"a C1 byte is no letter", "UTF-8", {{0x81}}, {replacement}},
      {"a Latin-1 byte under plain C", "ANSI_X3.4-1968", {{0xE7}}, {codesOf("\u00e7")}},
      {"Latin-1", "ISO-8859-1", {{'S'}, {0xE3}, {'o'}}, {{'S'}, codesOf("\u00e3"), {'o'}}},
      {"KOI8-R", "KOI8-R", {{0xC1}}, {codesOf("\u0430")}},
      {"a byte the set lacks", "CP1252", {{0x81}, {'a'}}, {replacement, {'a'}}},
      {"EUC-JP in two keys", "EUC-JP", {{0xA4}, {0xA2}, {'x'}}, {codesOf("\u3042"), {'x'}}},
      {"EUC-JP cut short", "EUC-JP", {{0xA4}, {'x'}}, {replacement, {'x'}}},
      {"Shift_JIS with an ASCII second byte", "SHIFT_JIS", {{0x83}, {'A'}}, {codesOf("\u30a2")}},
      {"keys pass unchanged", "ISO-8859-1", {{27, '[', 'A'}, {10}, {kScreenLostKey}},
       {{27, '[', 'A'}, {10}, {kScreenLostKey}}},
      {"a paste under Latin-1", "ISO-8859-1", {{kPasteKey, 'S', 0xE3, 'o', 10}},
       {{kPasteKey, 'S', 0xC3, 0xA3, 'o', 10}}},
      {"a paste of Latin-1 bytes under UTF-8", "UTF-8", {{kPasteKey, 0xE3, 0xC3, 0xA3}},
       {{kPasteKey, 0xC3, 0xA3, 0xC3, 0xA3}}},
      // A UTF-8 client on a server set up for Latin-1.
      {"a UTF-8 letter under Latin-1", "ISO-8859-1", {{'S'}, {0xC3, 0xA3}, {'o'}}, {{'S'}, codesOf("\u00e3"), {'o'}}},
      {"a UTF-8 letter under KOI8-R", "KOI8-R", {{0xD0, 0xB0}, {0xC1}}, {codesOf("\u0430"), codesOf("\u0430")}},
      {"a paste of UTF-8 and Latin-1 under Latin-1", "ISO-8859-1", {{kPasteKey, 0xC3, 0xA7, 0xE3, 'o'}},
       {{kPasteKey, 0xC3, 0xA7, 0xC3, 0xA3, 'o'}}},
  };
  for (const Decoded& c : cases) {
    // Each case gets its own charset and decoder, because the decoder keeps held bytes between
    // keys and refers to its charset.
    const TerminalCharset charset(c.codeset);
    KeyDecoder decoder(charset);
    std::vector<KeySequence> letters;
    for (const KeySequence& key : c.keys) decoder.take(key, letters);
    // finish turns bytes still held at the end into U+FFFD, so a case ending on a lead byte still
    // yields a letter.
    decoder.finish(letters);
    EXPECT_EQ(letters, c.letters) << c.name;
  }
}

TEST_F(KeyDecoderTest, ALetterOfSeveralBytesWaitsForTheRest) {
  const TerminalCharset charset("EUC-JP");
  KeyDecoder decoder(charset);
  std::vector<KeySequence> letters;
  // 0xA4 alone begins an EUC-JP letter, so the decoder holds it and emits nothing yet.
  decoder.take({0xA4}, letters);
  EXPECT_TRUE(decoder.unfinished());
  EXPECT_TRUE(letters.empty());
  decoder.finish(letters);
  EXPECT_FALSE(decoder.unfinished());
  EXPECT_EQ(letters, std::vector<KeySequence>{codesOf("\ufffd")});
}

// UTF-8 and ASCII names are not converted and keep kUtf8. For an iconv set the constructor probes
// every high byte: KOI8-R and ISO-8859-15 only have bytes that stand alone, while EUC-JP and
// Shift_JIS have bytes that begin a longer letter.
TEST(TerminalCharset, HowItsLettersAreMadeOfBytes) {
  EXPECT_EQ(TerminalCharset("UTF-8").letterBytes(), LetterBytes::kUtf8);
  EXPECT_FALSE(TerminalCharset("ANSI_X3.4-1968").converted());
  EXPECT_EQ(TerminalCharset("ANSI_X3.4-1968").letterBytes(), LetterBytes::kUtf8);
  EXPECT_EQ(TerminalCharset("ISO-8859-15").letterBytes(), LetterBytes::kSingleBytes);
  EXPECT_EQ(TerminalCharset("EUC-JP").letterBytes(), LetterBytes::kMultiBytes);
  // Its half-width kana are one byte, its other letters two.
  EXPECT_EQ(TerminalCharset("SHIFT_JIS").letterBytes(), LetterBytes::kMultiBytes);
  EXPECT_EQ(TerminalCharset("KOI8-R").letterBytes(), LetterBytes::kSingleBytes);
  // A name iconv cannot open is treated like ASCII: not converted.
  EXPECT_FALSE(TerminalCharset("NO-SUCH-SET").converted());
}

}  // namespace
}  // namespace qm
