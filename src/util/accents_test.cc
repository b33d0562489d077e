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

  std::string decomposed = "e\xCC\x81";  // e + combining acute
  stripAccents(decomposed);
  EXPECT_EQ(decomposed, "e\xCC\x81");

  std::string cutShort = "a\xC3";  // a letter cut in half at the end
  stripAccents(cutShort);
  EXPECT_EQ(cutShort, "a\xC3");
  std::string empty;
  stripAccents(empty);
  EXPECT_EQ(empty, "");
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
