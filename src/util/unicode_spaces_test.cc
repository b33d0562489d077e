#include "util/unicode_spaces.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

// Every space character of category Zs outside ASCII, as UTF-8.
const char* const kUnicodeSpaces[] = {
    "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000",
};

TEST(UnicodeSpaces, EveryZsCharacterIsASpaceAndNothingNearThem) {
  for (const std::string space : kUnicodeSpaces) {
    EXPECT_EQ(unicodeSpaceLengthAt("x" + space + "y", 1), space.size()) << space;
    EXPECT_EQ(unicodeSpaceLengthAt(space.substr(0, space.size() - 1), 0), 0u) << "cut short: " << space;
  }
  // Look-alikes that are not spaces: the ASCII blank and tab, the zero-width
  // space and joiners, the byte-order mark, the line and paragraph
  // separators, next line, the soft hyphen, Latin-1 bytes and letters that
  // share a lead byte with a space.
  for (const std::string other : {" ", "\t", "\u200B", "\u200D", "\u2060", "\uFEFF", "\u2028", "\u2029", "\u0085",
                                  "\u00AD", "\xA0", "\xC2", "\u00A9", "\u2010", "\u3001", "\u1681", "a"})
    EXPECT_EQ(unicodeSpaceLengthAt(other, 0), 0u) << other;
}

TEST(UnicodeSpaces, TrimTakesUnicodeSpacesAndTheGivenBytesAtBothEnds) {
  struct Case {
    std::string text, ascii, kept;
  };
  const Case cases[] = {
      {"\u00A0cd /tmp\u00A0", " ", "cd /tmp"},
      {" \u3000 \u2003x\u00A0y \u202F\u205F ", " ", "x\u00A0y"},
      {"\t\u00A0x\t", " ", "\t\u00A0x\t"},  // a tab is not among the bytes given
      {"\t\u00A0x\r\n", " \t\r\n", "x"},
      {"\u00A0\u00A0", " ", ""},
      {"", " ", ""},
      {"\xC2\xA0\xC2", " ", "\xC2"},  // a cut character is no space
      {"\u00E9\u00A0", " ", "\u00E9"},
      {"plain", " ", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(trimSpaces(c.text, c.ascii), c.kept) << c.text;
}

TEST(UnicodeSpaces, EachUnicodeSpaceBecomesOneBlank) {
  struct Case {
    std::string text, blanks;
  };
  const Case cases[] = {
      {"cd\u00A0/tmp", "cd /tmp"},
      {"a\u2002\u2003b\u3000", "a  b "},
      {"S\u00E3o\u202FPaulo", "S\u00E3o Paulo"},
      {"no spaces here", "no spaces here"},
      {"\xA0 Latin-1 \xC2", "\xA0 Latin-1 \xC2"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    unicodeSpacesToBlanks(text);
    EXPECT_EQ(text, c.blanks) << c.text;
  }
}

}  // namespace
}  // namespace qm
