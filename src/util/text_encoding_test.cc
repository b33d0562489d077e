/*
 * Table-driven tests of the encoding helpers. Each case gives the input and what must be left or
 * reported, and each drop function must return true exactly when the text changed.
 */
#include "util/text_encoding.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, OnlyAUtf8ByteOrderMarkAtTheStartIsDropped) {
  const struct {
    std::string text, kept;
  } cases[] = {
      {"\xEF\xBB\xBF[CONFIG]examMode=1", "[CONFIG]examMode=1"},
      {"\xEF\xBB\xBF", ""},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // one mark only
      {"x\xEF\xBB\xBF", "x\xEF\xBB\xBF"},
      {"\xEF\xBBx", "\xEF\xBBx"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // A mark was dropped exactly when the expected text differs from the input, so the return
    // value is checked against that.
    EXPECT_EQ(dropUtf8ByteOrderMark(text), c.kept != c.text) << c.text;
    EXPECT_EQ(text, c.kept);
  }
}

TEST(TextEncoding, OnlyEndOfFileMarksAtTheEndAreDropped) {
  const struct {
    std::string text, kept;
  } cases[] = {
      {"[Q]Where?\r\n[W]pwd\r\n\x1A", "[Q]Where?\r\n[W]pwd\r\n"},
      {"[W]pwd\x1A", "[W]pwd"},
      {"[W]pwd\r\n\x1A\x1A\x1A", "[W]pwd\r\n"},  // a last block padded with marks
      {"\x1A", ""},
      {"a\x1A\r\n", "a\x1A\r\n"},  // not at the end
      {"a\x1A" "b", "a\x1A" "b"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(dropEndOfFileMarks(text), c.kept != c.text) << c.text;
    EXPECT_EQ(text, c.kept);
  }
}

TEST(TextEncoding, Utf16IsKnownByItsMarkOrItsUnits) {
  const struct {
    // The cases are built with the s suffix, so their NUL bytes stay in the string; a plain
    // literal would end at the first NUL.
    std::string bytes;
    bool mark, units;
  } cases[] = {
      {"\xFF\xFE[\0Q\0]\0"s, true, true},
      {"\xFE\xFF\0[\0Q\0]"s, true, true},
      {"[\0Q\0]\0W\0"s, false, true},
      {"\0[\0Q\0]\0W"s, false, true},
      {"\xFF\xFE\x1F\x04\x40\x04"s, true, false},  // Cyrillic: no NUL, the mark alone
      {"[\0Q\0]\0W\0h\0a\0t\0?\0\0\0"s, false, true},  // only the first 16 bytes count
      {"[\0Q"s, false, false},                         // too short to tell
      {"[Q]What?"s, false, false},
      {"\0\0\0\0\0\0"s, false, false},  // no text between the NULs
      {"[\0Q\0]]\0\0"s, false, false},
      {""s, false, false},
  };
  // Only the first 16 bytes count, so the case with trailing "\0\0" still passes. "[\0Q\0]]\0\0"
  // fails because its sixth byte is ], where a NUL is expected, and its first byte is not NUL for
  // big-endian either.
  for (const auto& c : cases) {
    EXPECT_EQ(startsWithUtf16ByteOrderMark(c.bytes), c.mark) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(startsWithUtf16Units(c.bytes), c.units) << ::testing::PrintToString(c.bytes);
  }
}

TEST(TextEncoding, Utf16TextIsKnownByItsMarkAlone) {
  EXPECT_TRUE(isUtf16Text("\xFF\xFE[Q]N"));  // characters whose bytes spell a tag
  EXPECT_TRUE(isUtf16Text("\xFE\xFF"));
  EXPECT_TRUE(isUtf16Text("[\0Q\0]\0W\0"s));
  EXPECT_FALSE(isUtf16Text("[Q]What?"));
  // A UTF-8 byte-order mark is not taken for UTF-16: EF BB BF matches neither UTF-16 mark and
  // holds no NUL.
  EXPECT_FALSE(isUtf16Text("\xEF\xBB\xBF[Q]What?"));
  EXPECT_FALSE(isUtf16Text(""));
}

TEST(TextEncoding, TheFirstLineThatIsNotUtf8IsNamed) {
  EXPECT_EQ(firstLineNotUtf8("[Q]S\xC3\xA3o Paulo?\n[1]yes\n"), 0u);
  EXPECT_EQ(firstLineNotUtf8("S\xE3o Paulo"), 1u);
  EXPECT_EQ(firstLineNotUtf8("[Q]Capital?\r\n[W]S\xE3o Paulo\r\n[Q]\xC9vora\n"), 2u);
  EXPECT_EQ(firstLineNotUtf8("\n\n\n\xFF"), 4u);
  EXPECT_EQ(notUtf8Line("exam.txt", 2),
            "Line 2 of the file provided (exam.txt) isn't UTF-8 text: the file must be saved as UTF-8...\n");
}

}  // namespace
}  // namespace qm
