#include "util/accents.h"

#include <gtest/gtest.h>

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
      "e\u0302\u0304", "I\u0308\u0301",       "\u1EBD\u0303"};
  for (const std::string& text : texts) {
    std::string once = text;
    stripAccents(once);
    std::string twice = once;
    stripAccents(twice);
    EXPECT_EQ(twice, once) << text;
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
