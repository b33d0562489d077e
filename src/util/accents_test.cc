#include "util/accents.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

TEST(AccentFolding, TableHoldsTheFiftyFourLetters) {
  const auto& map = accentFoldingMap();
  EXPECT_EQ(map.size(), 54u);
  EXPECT_EQ(map.at("ẽ"), "e");
  EXPECT_EQ(map.at("Ẽ"), "E");
  EXPECT_EQ(map.at("ª"), "a");
  EXPECT_EQ(map.at("º"), "o");
  for (const auto& [letter, plain] : map) {
    std::string text = "<" + letter + ">";
    stripAccents(text);
    EXPECT_EQ(text, "<" + plain + ">") << letter;
  }
}

TEST(AccentFolding, FoldsWholeTextsAndLeavesOtherLetters) {
  std::string text = "Ação, pé, ÇÃO; ñ Ñ ý ÿ ß ẽẼ 1ºano";
  stripAccents(text);
  EXPECT_EQ(text, "Acao, pe, CAO; ñ Ñ ý ÿ ß eE 1oano");

  std::string cutShort = "a\xC3";  // a letter cut in half at the end
  stripAccents(cutShort);
  EXPECT_EQ(cutShort, "a\xC3");
  std::string empty;
  stripAccents(empty);
  EXPECT_EQ(empty, "");
}

TEST(AccentFolding, ALetterWithCombiningAccentsFoldsAsTheComposedLetter) {
  struct Case {
    std::string text, folded;
  };
  const Case cases[] = {
      {"Sa\u0303o Paulo", "Sao Paulo"},
      {"e\u0301 E\u0300 i\u0302 o\u0308 u\u0303 C\u0327", "e E i o u C"},
      {"Questa\u0303o", "Questao"},
      // Composed letters outside the table stay composed, as typed they do.
      {"n\u0303 N\u0303 a\u030A y\u0301", "\u00F1 \u00D1 \u00E5 \u00FD"},
      // Accents in any order, and more than Unicode composes into one letter.
      {"a\u0323\u0302 a\u0302\u0323", "\u1EAD \u1EAD"},
      {"o\u0303\u0301", "\u1E4D"},
      // A table letter that keeps accents composes again as its plain letter.
      {"a\u0303\u0301", "a"},
      {"\u00EA\u0304", "\u0113"},
      {"\u00E9\u0301", "e"},
      // An accent with no letter before it, or after bytes that are not UTF-8.
      {"\u0301a", "\u0301a"},
      {"\xE3\u0303o", "\xE3\u0303o"},
      {"x\u0301\u0301", "x\u0301\u0301"},
      // The lead bytes of the accents alone, or before other bytes.
      {"\xCC \xCD\xB0 a\xCC", "\xCC \xCD\xB0 a\xCC"},
      // Marks of every block after a letter run as one: Unicode orders them
      // by their classes, whichever block they come from.
      {"x\u0302\u1DC4\u0316", "x\u0316\u0302\u1DC4"},
      {"x\u0316\u0302\u1DC4", "x\u0316\u0302\u1DC4"},
      // An accent of the table's letters after another mark of its class
      // stays: Unicode composes no letter across it.
      {"a\u1DC4\u0303", "a\u1DC4\u0303"},
      {"a\u0316\u0303", "a\u0316"},
      {"a\u0316\u0303\u1DC4", "a\u0316\u1DC4"},
      // A mark that Unicode takes apart into marks.
      {"y\u0F73\u0316", "y\u0F71\u0F72\u0316"},
      // Marks with no letter before them.
      {"\u1DC4\u0316x", "\u0316\u1DC4x"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    stripAccents(text);
    EXPECT_EQ(text, c.folded) << c.text;
  }
}

// A text folded twice reads as the text folded once: the file's expected
// lines are folded when the file is loaded and again when they are compared,
// a typed line once.
TEST(AccentFolding, FoldingAgainChangesNothing) {
  const std::string texts[] = {
      "\u00EA\u0304",  "\u00E9\u0301",        "\u00C3\u0301\u0301", "a\u0303\u0301", "S\u00E3o Paulo",
      "o\u0303\u0301", "u\u0308\u0304\u0301", "\u00E7\u0327",       "x\u0301\u0301", "\u0301a",
      "e\u0302\u0304", "I\u0308\u0301",       "\u1EBD\u0303",
      // A mark outside U+0300 to U+036F among the others.
      "x\u0302\u1DC4\u0316", "\u00EA\u1DC4\u0316"};
  for (const std::string& text : texts) {
    std::string once = text;
    stripAccents(once);
    std::string twice = once;
    stripAccents(twice);
    EXPECT_EQ(twice, once) << text;
  }
}

// Folding is idempotent for any sequence of combining marks: an expected
// line folded when the file is read and again when it is compared reads as
// a line typed with the same bytes and folded once.
TEST(AccentFolding, FoldingAnyMarksTwiceIsFoldingThemOnce) {
  // Letters (of the table and not), a letter cut in half, and marks of many
  // classes and blocks: accents, the phonetic supplement, symbols, Hebrew,
  // Thai, Tibetan (U+0F73 comes apart into marks), Devanagari (a spacing
  // mark of class 0), CJK and a four-byte one.
  const std::vector<std::string> bases = {"x", "a", "E", "\u00E9", "\u00EA", "\u00C3", "\u1EBD", "n",
                                          "\u00F1", "\u03B1", " ", "\xC3", "\u0915", "1"};
  const std::vector<std::string> marks = {
      "\u0300", "\u0301", "\u0302", "\u0303", "\u0304", "\u0308", "\u030A", "\u0316",  "\u0323",
      "\u0327", "\u0328", "\u0334", "\u0344", "\u0345", "\u035C", "\u035D", "\u1DC4",  "\u1DCA",
      "\u1DFF", "\u20D0", "\u20D2", "\u20E3", "\uFE20", "\u05B0", "\u0E38", "\u0F73",  "\u0F71",
      "\u093F", "\u093C", "\u302A", "\U0001D165", "\U0001D16D"};
  std::mt19937 random(20240554);
  std::uniform_int_distribution<size_t> pickBase(0, bases.size() - 1), pickMark(0, marks.size() - 1);
  std::uniform_int_distribution<int> runLength(0, 6), groups(1, 4);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int count = groups(random);
    for (int group = 0; group < count; ++group) {
      if (group > 0 || round % 7 != 0) text += bases[pickBase(random)];
      for (int mark = runLength(random); mark > 0; --mark) text += marks[pickMark(random)];
    }
    std::string once = text;
    stripAccents(once);
    std::string twice = once;
    stripAccents(twice);
    ASSERT_EQ(twice, once) << "round " << round;
  }
}

TEST(AccentFolding, SamePassResultAsReplacingEachLetterInTurn) {
  std::string text;
  for (const auto& [letter, plain] : accentFoldingMap()) text += letter + "x\xE1\xBA" + letter + " ";
  std::string expected = text;
  for (const auto& [letter, plain] : accentFoldingMap()) {
    size_t at;
    while ((at = expected.find(letter)) != std::string::npos) expected.replace(at, letter.size(), plain);
  }
  stripAccents(text);
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace qm
