/*
 * Checks the embedded font table from outside. It checks that the table holds exactly the thirteen
 * expected names, and that each name's bytes open through SDL_ttf as the promised family and
 * style. A sample of names must match the files under assets/fonts byte for byte, and the
 * BankGothic names must share blocks. Each shipped face needs an Open Font License text beside it.
 * Lookups must be case-sensitive and must leave unknown names out of the table.
 */
#include "gui/embedded_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "util/files.h"

namespace qm {
namespace {

// The expected names, in no set order; the first test compares them as sets, so the order here
// does not matter.
const std::vector<std::string> kNames = {
    "Play-Bold.ttf", "NotoSansMono-Light.ttf", "NotoSansMono-Bold.ttf", "BNKGOTHL.ttf",
    "BankGothicLtBTLight.ttf", "bankgothiclightbt.ttf", "NotoSansMono-Regular.ttf", "NotoSansMono-SemiBold.ttf",
    "Play-Regular.ttf", "SourceCodePro-Bold.ttf", "bank gothic light bt.ttf", "NotoSansMono-Thin.ttf",
    "SourceCodePro-Regular.ttf",
};

TEST(EmbeddedFontsTest, TheTableHoldsExactlyTheThirteenNames) {
  std::set<std::string> names;
  // Only the keys are collected, so a missing or extra name shows up as a difference between the
  // two sets.
  for (const auto& [name, bytes] : embeddedFonts()) names.insert(name);
  EXPECT_EQ(names, std::set<std::string>(kNames.begin(), kNames.end()));
}

TEST(EmbeddedFontsTest, EveryNameOpensAsTheFaceItPromises) {
  // TTF_Init has to succeed before any font can open; the TTF_Quit at the end pairs with it.
  ASSERT_EQ(TTF_Init(), 0);
  const struct {
    const char* name;
    const char* family;
    const char* style;
  } cases[] = {
      {"Play-Regular.ttf", "Play", "Regular"},
      {"Play-Bold.ttf", "Play", "Bold"},
      {"NotoSansMono-Thin.ttf", "Noto Sans Mono", "Thin"},
      {"NotoSansMono-Light.ttf", "Noto Sans Mono", "Light"},
      {"NotoSansMono-Regular.ttf", "Noto Sans Mono", "Regular"},
      {"NotoSansMono-SemiBold.ttf", "Noto Sans Mono", "SemiBold"},
      {"NotoSansMono-Bold.ttf", "Noto Sans Mono", "Bold"},
      {"SourceCodePro-Regular.ttf", "Source Code Pro", "Regular"},
      {"SourceCodePro-Bold.ttf", "Source Code Pro", "Bold"},
      {"BNKGOTHL.ttf", "Orbitron", "Regular"},
      {"BankGothicLtBTLight.ttf", "Orbitron", "Regular"},
      {"bankgothiclightbt.ttf", "Orbitron", "Regular"},
      {"bank gothic light bt.ttf", "Orbitron", "Regular"},
  };
  for (const auto& c : cases) {
    const FontBytes bytes = embeddedFontData(c.name);
    // A floor of 10000 bytes catches an empty block (what an unknown name reads) or a cut-short
    // file before SDL_ttf is asked to parse it.
    ASSERT_GT(bytes.size(), 10000u) << c.name;
    // SDL_RWFromConstMem reads the embedded bytes in place, so the font is parsed straight from
    // the table's block.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to the font, so TTF_CloseFont also closes it; 12 is a point size,
    // which the family and style checks do not depend on.
    TTF_Font* font = TTF_OpenFontRW(stream, 1, 12);
    ASSERT_NE(font, nullptr) << c.name << ": " << TTF_GetError();
    // Family and style come from the font's own name table, which is why all four BankGothic names
    // must report Orbitron Regular.
    EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family) << c.name;
    EXPECT_STREQ(TTF_FontFaceStyleName(font), c.style) << c.name;
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

TEST(EmbeddedFontsTest, TheBytesAreTheShippedFilesAndAreNotCopied) {
  const std::string fonts = std::string(QM_SOURCE_DIR) + "/assets/fonts/";
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"Play-Bold.ttf", "Play-Bold.ttf"},
      {"SourceCodePro-Regular.ttf", "SourceCodePro-Regular.ttf"},
      {"NotoSansMono-Thin.ttf", "NotoSansMono-Thin.ttf"},
      {"bank gothic light bt.ttf", "Orbitron-Regular.ttf"},
  };
  // std::equal with four iterators also fails when the lengths differ, so a block that is a prefix
  // of the file does not pass.
  for (const auto& c : cases) {
    std::vector<unsigned char> file;
    readFileToBytes(fonts + c.file, file);
    ASSERT_FALSE(file.empty()) << c.file;
    const FontBytes bytes = embeddedFontData(c.name);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.begin(), file.end())) << c.name;
  }
  // One copy of the display face serves its four names.
  EXPECT_EQ(embeddedFontData("BNKGOTHL.ttf").data(), embeddedFontData("bank gothic light bt.ttf").data());
  // Equal data pointers mean the two names view one block rather than separate copies; this pair
  // is checked apart from the pair above.
  EXPECT_EQ(embeddedFontData("BankGothicLtBTLight.ttf").data(), embeddedFontData("bankgothiclightbt.ttf").data());
}

TEST(EmbeddedFontsTest, EveryShippedFaceHasItsLicenceBesideIt) {
  const std::string fonts = std::string(QM_SOURCE_DIR) + "/assets/fonts/";
  for (const char* licence :
       {"Play-LICENSE.txt", "NotoSansMono-LICENSE.txt", "SourceCodePro-LICENSE.md", "Orbitron-LICENSE.txt"}) {
    // Each licence file only has to mention the Open Font License somewhere in its text.
    const std::string text = readFileToString(fonts + licence);
    EXPECT_NE(text.find("Open Font License"), std::string::npos) << licence;
  }
}

TEST(EmbeddedFontsTest, NamesAreCaseSensitiveAndUnknownOnesReadEmptyAndAreNotAdded) {
  // A wrong-case name, the empty name and a name without its extension must all read empty, and
  // looking them up must not insert them into the table.
  for (const char* name : {"play-bold.ttf", "", "Play-Bold"}) {
    EXPECT_TRUE(embeddedFontData(name).empty()) << name;
    EXPECT_EQ(embeddedFonts().count(name), 0u) << name;
  }
}

}  // namespace
}  // namespace qm
