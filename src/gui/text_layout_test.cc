#include "gui/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Fn::Text {
namespace {

TEST(TextLayoutTest, JustifyWrapsGreedilyAndReplacesTheLastByte) {
  const struct {
    std::string text;
    int width;
    std::string wrapped;
    std::vector<std::string> lines;
    int longest;
  } cases[] = {
      {"the quick brown fox|", 10, "the quick \nbrown fox ", {"the quick ", "brown fox "}, 10},
      {"hello", 20, "hell ", {"hell "}, 5},
      {"abc\ndef|", 20, "abc \ndef ", {"abc", "def "}, 4},
      {"abcdefghij\nxyz|", 10, " \nabcdefghij\nxyz ", {"", "abcdefghij", "xyz "}, 10},
      // A word that fills the rest of a line before a newline: it goes to a
      // line of its own, which the newline ends.
      {"abc defghi\nxyz|", 10, "abc \ndefghi \nxyz ", {"abc ", "defghi", "xyz "}, 6},
      {"abcdefghijklm|", 5, "abcde \nfghij \nklm ", {"abcde", "fghij", "klm "}, 5},
      {"", 10, "", {}, 0},
      {"hello world|", -1, "hello world ", {"hello world "}, 12},
      {"|", 10, " ", {" "}, 1},
      {"a\n\nb|", 10, "a \n \nb ", {"a", "", "b "}, 2},
      {"ab cd|", 1, "a \nb\n \nc \nd\n ", {"a", "b", " ", "c", "d", " "}, 1},
  };
  for (const auto& c : cases) {
    TextJustifier justifier;
    EXPECT_EQ(justifier.justify(c.text, c.width), c.wrapped) << c.text << " at " << c.width;
    EXPECT_EQ(justifier.lines, c.lines) << c.text;
    EXPECT_EQ(justifier.lineCount, static_cast<int>(c.lines.size())) << c.text;
    EXPECT_EQ(justifier.longestLine, c.longest) << c.text;
  }
}

TEST(TextLayoutTest, WrapTextAppendsToTheOutputWithTheSuffix) {
  std::string output = "before:";
  std::vector<std::string> lines = {"stale"};
  EXPECT_EQ(wrapText("one\ntwo|", output, lines, 20, "<"), LineBreaks{3});
  EXPECT_EQ(output, "before:one<\ntwo ");
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two "}));
}

// A wrap's breaks are at newlines and where a long word was cut, never where
// a line ended between words; a layout keeps them only when asked, each new
// layout in place of the last.
TEST(TextLayoutTest, BreaksAreRecordedOnlyWhenAsked) {
  const struct {
    std::string text;
    int width;
    LineBreaks breaks;
  } cases[] = {
      {"abcdefghijklm|", 5, {5, 10}},
      {"abc\ndef|", 20, {3}},
      {"the quick brown fox|", 10, {}},
      {"abcdefghij\nxyz|", 10, {10}},
      {"a\n\nb|", 10, {1, 2}},
      {"αβγδεζηθ|", 3, {6, 12}},
  };
  TextJustifier justifier;
  for (const auto& c : cases) {
    std::string output;
    std::vector<std::string> lines;
    EXPECT_EQ(wrapText(c.text, output, lines, c.width, " "), c.breaks) << c.text;
    justifier.justifyMarkingBreaks(c.text, c.width);
    EXPECT_EQ(justifier.breaks, c.breaks) << c.text;
    justifier.justify(c.text, c.width);
    EXPECT_TRUE(justifier.breaks.empty()) << c.text;
    justifier.justifyMarkingBreaks(c.text, c.width);  // the next case's layout replaces these
  }
}

TEST(TextLayoutTest, JoinWithBreaksPutsTheBreaksOfAWrapBack) {
  TextJustifier justifier;
  justifier.justifyMarkingBreaks("abcdefghijklm|", 5);
  std::string result;
  joinWithBreaks(result, 0, 3, {"abcd", "efghij", "klm", "ignored"}, justifier.breaks);
  EXPECT_EQ(result, "abcde\nfghi\njklm");
  std::string untouched = "x";
  joinWithBreaks(untouched, 2, 2, {"a", "b", "c"}, justifier.breaks);
  EXPECT_EQ(untouched, "x");
}

TEST(TextLayoutTest, CharacterMapsIndexTheWrappedText) {
  TextJustifier justifier;
  justifier.buildCharacterMaps("ab \ncd ");
  const std::pair<int, int> expected[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(justifier.positionOf[i], expected[i]) << i;
  EXPECT_EQ(justifier.indexAt[3][0], 3);  // the cell after the first line's last character
  EXPECT_EQ(justifier.charAt[1][1], 'd');
  EXPECT_EQ(justifier.indexAt[1][1], 4);
  EXPECT_EQ(justifier.cellsOnLine(0), 3);
  EXPECT_EQ(justifier.cellsOnLine(2), 0);
}

TEST(TextLayoutTest, ACharacterTakesOneCellWhateverItsBytes) {
  // "Привет мир" is 10 characters in 19 bytes; at 7 columns it breaks after
  // the first word, as "abcdef ghi" does.
  const struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
    int longest;
  } cases[] = {
      {"Привет мир|", 7, {"Привет ", "мир "}, 7},
      {"abcdef ghi|", 7, {"abcdef ", "ghi "}, 7},
      // A long word breaks between characters, never inside one.
      {"αβγδεζηθ|", 3, {"αβγ", "δεζ", "ηθ "}, 3},
      // The blank stands for the whole last character.
      {"añ", 10, {"a "}, 2},
  };
  for (const auto& c : cases) {
    TextJustifier justifier;
    justifier.justify(c.text, c.width);
    EXPECT_EQ(justifier.lines, c.lines) << c.text;
    EXPECT_EQ(justifier.longestLine, c.longest) << c.text;
  }
}

TEST(TextLayoutTest, EveryByteOfACharacterMapsToItsOneCell) {
  TextJustifier justifier;
  justifier.justify("Пр|", 10);  // "П" and "р" are two bytes each
  EXPECT_EQ(justifier.positionOf[0], std::make_pair(0, 0));
  EXPECT_EQ(justifier.positionOf[1], std::make_pair(0, 0));
  EXPECT_EQ(justifier.positionOf[2], std::make_pair(1, 0));
  EXPECT_EQ(justifier.positionOf[3], std::make_pair(1, 0));
  EXPECT_EQ(justifier.positionOf[4], std::make_pair(2, 0));  // the blank for the bar
  EXPECT_EQ(justifier.indexAt[1][0], 2);                     // a cell leads to its character's first byte
  EXPECT_EQ(justifier.cellsOnLine(0), 3);
}

TEST(TextLayoutTest, TextAndDisplayIndicesMapThroughTheBreaks) {
  const struct {
    std::string text;
    int width;
    std::vector<int> textOfDisplay;  // by display index
  } cases[] = {
      // One display byte per text byte: the identity.
      {"ab cd\nef|", 20, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      // Forced breaks add a byte each; it stands for the next text byte.
      {"abcdefghijklm|", 5, {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13}},
      // A word that fills the width before a newline: the newline's blank
      // comes first on the display.
      {"abcdefghij\nxyz|", 10, {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}},
      // A word that fills the rest of the line before a newline moves to the
      // next line whole: one display byte per text byte still.
      {"abc defghi\nxyz|", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  };
  for (const auto& c : cases) {
    TextJustifier justifier;
    justifier.justify(c.text, c.width);
    for (size_t d = 0; d < c.textOfDisplay.size(); ++d) {
      EXPECT_EQ(justifier.textIndexOf(static_cast<int>(d)), c.textOfDisplay[d]) << c.text << " display " << d;
    }
    // Every text index shows at a display index that maps back to it.
    for (int t = 0; t < static_cast<int>(c.text.size()); ++t) {
      EXPECT_EQ(justifier.textIndexOf(justifier.displayIndexOf(t)), t) << c.text << " text " << t;
    }
    EXPECT_EQ(justifier.displayIndexOf(static_cast<int>(c.text.size())), static_cast<int>(c.textOfDisplay.size()));
    EXPECT_EQ(justifier.textIndexOf(999), static_cast<int>(c.text.size()));
    EXPECT_EQ(justifier.displayIndexOf(-5), justifier.displayIndexOf(0));
  }
}

// A wrap cache gives what the justifier gives, and wraps a text again only at
// another width or once the text changed.
TEST(TextLayoutTest, AWrapCacheWrapsEachTextAndWidthOnce) {
  const struct {
    std::string text;
    int width;
  } cases[] = {{"the quick brown fox|", 10}, {"the quick brown fox|", 20}, {"abcdefghijklm|", 5}, {"", 8},
               {"abc\ndef|", 20},          {"hello world|", -1}};
  WrapCache cache;
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : cases) {
      TextJustifier justifier;
      const std::string expected = justifier.justify(c.text, c.width);
      const WrappedText& wrapped = cache.justify(c.text, c.width);
      EXPECT_EQ(wrapped.text, expected) << c.text << " at " << c.width;
      EXPECT_EQ(wrapped.lineCount, justifier.lineCount) << c.text << " at " << c.width;
      EXPECT_EQ(wrapped.longestLine, justifier.longestLine) << c.text << " at " << c.width;
    }
    EXPECT_EQ(cache.wrapsMade(), static_cast<int>(std::size(cases))) << "round " << round;
  }
}

// A cache that is full starts afresh rather than growing for ever.
TEST(TextLayoutTest, AFullWrapCacheStartsAfresh) {
  WrapCache cache;
  for (int width = 1; width <= static_cast<int>(WrapCache::kCapacity); ++width) cache.justify("some words|", width);
  EXPECT_EQ(cache.wrapsMade(), static_cast<int>(WrapCache::kCapacity));
  cache.justify("some words|", 1);
  EXPECT_EQ(cache.wrapsMade(), static_cast<int>(WrapCache::kCapacity));
  EXPECT_EQ(cache.justify("some words|", 0).text, TextJustifier().justify("some words|", 0));
  cache.justify("some words|", 1);
  EXPECT_EQ(cache.wrapsMade(), static_cast<int>(WrapCache::kCapacity) + 2);
}

// A text after its number (or its blanks) goes on under its words.
TEST(TextLayoutTest, AWrapUnderItsWordsGoesOnBesideItsNumber) {
  const struct {
    std::string text;
    size_t indent;
    int width;
    std::string wrapped;
    int lines, longest;
  } cases[] = {
      {"1. alpha beta gamma|", 3, 12, "1. alpha \n   beta \n   gamma ", 3, 9},
      {"10. alpha beta|", 4, 12, "10. alpha \n    beta ", 2, 10},
      {"    ^W - Sair da aplicacao|", 4, 16, "    ^W - Sair \n    da \n    aplicacao ", 3, 14},
      {"1. fits|", 3, 12, "1. fits ", 1, 8},
      // No column would be left beside the number: no indent.
      {"1. alpha|", 3, 3, TextJustifier().justify("1. alpha|", 3), 0, 0},
  };
  WrapCache cache;
  for (const auto& c : cases) {
    const WrappedText& wrapped = cache.justifyUnder(c.text, c.indent, c.width);
    EXPECT_EQ(wrapped.text, c.wrapped) << c.text;
    if (c.lines == 0) continue;
    EXPECT_EQ(wrapped.lineCount, c.lines) << c.text;
    EXPECT_EQ(wrapped.longestLine, c.longest) << c.text;
  }
}

}  // namespace
}  // namespace Fn::Text
