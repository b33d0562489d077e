/*
 * Checks GlyphFont against a real renderer from the GUI test harness: the grid line height, text
 * widths and byte cells, line wrapping, the glyph cache count, clipping, line placement,
 * alignment, failed loads, styles and colours, and reloading. Drawing tests clear the window to
 * black and then look for non-black pixels, so any ink found came from the text just drawn. The
 * fixture loads a 16-point monospaced font and takes the width of "m" as the cell that every width
 * below is measured in.
 */
#include "gui/glyph_font.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gui/embedded_fonts.h"
#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

// Copies the views out so that EXPECT_EQ can compare the lines with a vector of strings and print
// them on a mismatch.
std::vector<std::string> asStrings(const std::vector<std::string_view>& views) {
  return std::vector<std::string>(views.begin(), views.end());
}

/// Columns [first, last] of the window that hold any pixel other than black.
std::pair<int, int> inkColumns(GuiHarness& gui, const SDL_Rect& area) {
  // Both stay -1 when the area holds no ink; callers assert first >= 0 before using the pair.
  int first = -1, last = -1;
  for (int x = area.x; x < area.x + area.w; ++x) {
    if (gui.anyPixelDiffers(SDL_Rect{x, area.y, 1, area.h}, kBlack)) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return {first, last};
}

/// Rows [first, last] of the window that hold any pixel other than black.
std::pair<int, int> inkRows(GuiHarness& gui, const SDL_Rect& area) {
  int first = -1, last = -1;
  for (int y = area.y; y < area.y + area.h; ++y) {
    if (gui.anyPixelDiffers(SDL_Rect{area.x, y, area.w, 1}, kBlack)) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return {first, last};
}

TEST(GlyphFontTest, LinesStepByTheGridLineHeight) {
  const struct {
    int pointSize, step;
  } cases[] = {{3, 4}, {16, 21}, {17, 22}, {27, 35}, {100, 128}, {150, 191}};
  for (const auto& c : cases) EXPECT_EQ(lineStepFor(c.pointSize), c.step) << c.pointSize;
}

class GlyphFontDrawing : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(font.load(gui.renderer(), embeddedFontData("SourceCodePro-Regular.ttf"), 16, kWhite, 0));
    // Measuring "m" rasterises one glyph, which the cache-count test counts as already there.
    cell = font.textWidth("m");
    ASSERT_GT(cell, 0);
    gui.clear(0, 0, 0);
  }

  GuiHarness gui;
  GlyphFont font;
  int cell = 0;
};

TEST_F(GlyphFontDrawing, MonospacedCellsAreSixTenthsOfThePointSize) {
  EXPECT_EQ(cell, 10);
  // Ten cells of 10 pixels each, so the font advances every character by the same amount.
  EXPECT_EQ(font.textWidth("abcdefghij"), 100);
}

TEST_F(GlyphFontDrawing, ByteCellsKeepGridTextOnItsCells) {
  // ñ is 2 bytes, a is 1 and € is 3, so byte cells turn 3 cells into 2 + 1 + 3 = 6.
  EXPECT_EQ(font.textWidth("ña€"), 3 * cell);
  font.setByteCells(true);
  EXPECT_EQ(font.textWidth("ña€"), 6 * cell);
  font.drawBox(SDL_Rect{0, 0, 300, 30}, kAlignLeft, "ñ|");
  const auto bar = inkColumns(gui, SDL_Rect{2 * cell, 0, cell, 30});
  EXPECT_GE(bar.first, 2 * cell);  // the bar is drawn in the third cell
  // With byte cells on, ñ covers two cells but draws only in the first, so the second cell stays
  // black.
  EXPECT_FALSE(gui.anyPixelDiffers(SDL_Rect{cell, 0, cell, 30}, kBlack));
}

TEST_F(GlyphFontDrawing, WrapsAtBlanksAndKeepsItsOwnLineBreaks) {
  const struct {
    std::string text;
    int columns;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, {""}},
      {"hello world", 11, {"hello world"}},
      {"hello world", 10, {"hello", "world"}},
      {"hello   world", 8, {"hello", "world"}},        // the blanks at a break are not drawn
      {"a\n\nb", 10, {"a", "", "b"}},
      {"trailing    ", 8, {"trailing    "}},           // blanks at the end hang past the edge
      {"  indented text", 11, {"  indented", "text"}},
      {"abcdefghijklm", 5, {"abcde", "fghij", "klm"}},  // wider than the box: broken by characters
      {"ab abcdefghij", 5, {"ab", "abcde", "fghij"}},
      {"x", 0, {"x"}},                                  // at least one character per line
      {"ñandú ñu", 5, {"ñandú", "ñu"}},                  // widths count characters, not bytes
  };
  for (const auto& c : cases) {
    // Widths are given in columns, so 10 columns is 100 pixels with the 10-pixel cell.
    EXPECT_EQ(asStrings(font.wrapLines(c.text, c.columns * cell)), c.lines) << c.text << " / " << c.columns;
  }
}

TEST_F(GlyphFontDrawing, GlyphsAreRasterisedOnceThenComeFromTheCache) {
  const SDL_Rect box{0, 0, 400, 200};
  const int before = font.renderedGlyphCount();  // "m", measured in SetUp
  font.drawBox(box, kAlignLeft, "abc abc\ncab");
  // Only a, b and c are new; the repeated letters and the second line reuse the cached glyphs.
  EXPECT_EQ(font.renderedGlyphCount(), before + 3);  // blanks need no glyph
  for (int frame = 0; frame < 5; ++frame) font.drawBox(box, kAlignLeft, "cab bac");
  EXPECT_EQ(font.renderedGlyphCount(), before + 3);
  font.drawBox(box, kAlignLeft, "é");
  // A non-ASCII character is rasterised separately and adds one to the count.
  EXPECT_EQ(font.renderedGlyphCount(), before + 4);
}

TEST_F(GlyphFontDrawing, TextIsClippedToTheBox) {
  const SDL_Rect box{50, 40, 95, 30};
  font.drawBox(box, kAlignLeft, "Wrapped lines of WWWWWWWWWWWWWWWWW text, far more than fits in this small box. gjpqy");
  EXPECT_TRUE(gui.anyPixelDiffers(box, kBlack));
  // Together these four regions cover all of a 640 x 480 window outside the box, so any ink that
  // leaked past a box edge would be found.
  EXPECT_FALSE(gui.anyPixelDiffers(SDL_Rect{0, 0, 640, box.y}, kBlack));
  EXPECT_FALSE(gui.anyPixelDiffers(SDL_Rect{0, box.y + box.h, 640, 480 - box.y - box.h}, kBlack));
  EXPECT_FALSE(gui.anyPixelDiffers(SDL_Rect{0, 0, box.x, 480}, kBlack));
  EXPECT_FALSE(gui.anyPixelDiffers(SDL_Rect{box.x + box.w, 0, 640 - box.x - box.w, 480}, kBlack));
}

TEST_F(GlyphFontDrawing, LinesSitOnTheGridLines) {
  const SDL_Rect box{10, 10, 300, 300};
  font.drawBox(box, kAlignLeft, "H\nH\nH");
  const int step = lineStepFor(16);
  const auto first = inkRows(gui, SDL_Rect{10, 10, 20, step});
  const auto third = inkRows(gui, SDL_Rect{10, 10 + 2 * step, 20, step});
  ASSERT_GE(first.first, 0);
  // Comparing both the top and the bottom ink rows shows that the lines are a whole 2 × 21 = 42
  // pixels apart, however tall the glyph is.
  EXPECT_EQ(third.first - first.first, 2 * step);
  EXPECT_EQ(third.second - first.second, 2 * step);
}

TEST_F(GlyphFontDrawing, AlignmentPlacesEachLineInTheBox) {
  const SDL_Rect box{100, 100, 200, 40};
  const struct {
    int alignment;
    int left;  // where the 30-pixel word starts
  } cases[] = {{kAlignLeft, 100}, {kAlignCentre, 185}, {kAlignRight, 270}};
  for (const auto& c : cases) {
    gui.clear(0, 0, 0);
    font.drawBox(box, c.alignment, "III   ");  // blanks at the end do not count
    const auto ink = inkColumns(gui, box);
    ASSERT_GE(ink.first, 0);
    EXPECT_GE(ink.first, c.left) << c.alignment;
    EXPECT_LE(ink.second, c.left + 30) << c.alignment;
  }
}

TEST(GlyphFontTest, AFontThatDoesNotLoadLogsAndDrawsNothing) {
  GuiHarness gui;
  std::vector<std::string> logged;
  SDL_LogOutputFunction previous = nullptr;
  void* previousData = nullptr;
  SDL_LogGetOutputFunction(&previous, &previousData);
  // The lambda captures nothing, so it converts to the plain function pointer that SDL expects;
  // the vector reaches it through the user-data pointer.
  SDL_LogSetOutputFunction(
      [](void* data, int, SDL_LogPriority, const char* message) {
        static_cast<std::vector<std::string>*>(data)->push_back(message);
      },
      &logged);
  GlyphFont font;
  // Both an empty byte span and 64 bytes that are not a font must fail, each logging one message.
  EXPECT_FALSE(font.load(gui.renderer(), FontBytes(), 16, kWhite, 0));
  const uint8_t junk[64] = {1, 2, 3};
  EXPECT_FALSE(font.load(gui.renderer(), FontBytes(junk, sizeof junk), 16, kWhite, 0));
  // The previous handler is restored before any ASSERT can return early, so SDL is never left
  // calling into the local vector after it is gone.
  SDL_LogSetOutputFunction(previous, previousData);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].rfind("Unable to load TrueType font: ", 0), 0u);
  EXPECT_FALSE(font.isLoaded());
  gui.clear(0, 0, 0);
  font.drawBox(SDL_Rect{0, 0, 200, 100}, kAlignLeft, "nothing");
  EXPECT_FALSE(gui.anyPixelDiffers(SDL_Rect{0, 0, 200, 100}, kBlack));
}

TEST(GlyphFontTest, StylesAndColoursApply) {
  GuiHarness gui;
  const struct {
    int style;
    SDL_Color colour;
  } cases[] = {{0, {255, 0, 0, 255}}, {1, {0, 255, 0, 255}}, {kOutlineStyle, {0, 0, 255, 255}}, {2 | 4 | 8, {255, 255, 0, 255}}};
  for (const auto& c : cases) {
    GlyphFont font;
    ASSERT_TRUE(font.load(gui.renderer(), embeddedFontData("Play-Regular.ttf"), 24, c.colour, c.style));
    gui.clear(0, 0, 0);
    font.drawBox(SDL_Rect{0, 0, 200, 60}, kAlignLeft, "HHH");
    bool found = false;
    for (int x = 0; x < 60 && !found; ++x) {
      for (int y = 0; y < 40 && !found; ++y) {
        const SDL_Color p = gui.pixel(x, y);
        // Only red, green and blue are compared, and only an exact match counts, so anti-aliased
        // edge pixels alone would not pass.
        found = p.r == c.colour.r && p.g == c.colour.g && p.b == c.colour.b;
      }
    }
    EXPECT_TRUE(found) << "style " << c.style;
  }
}

TEST(GlyphFontTest, ReloadingFreesTheOldFontAndItsGlyphs) {
  GuiHarness gui;
  GlyphFont font;
  for (int size = 10; size < 20; ++size) {
    ASSERT_TRUE(font.load(gui.renderer(), embeddedFontData("NotoSansMono-Regular.ttf"), size, kWhite, 0));
    font.drawBox(SDL_Rect{0, 0, 300, 100}, kAlignLeft, "relaxer");
    EXPECT_EQ(font.pointSize(), size);
    // "relaxer" has five distinct letters; a count of exactly 5 on every load shows that each load
    // starts with an empty cache and a zero count.
    EXPECT_EQ(font.renderedGlyphCount(), 5);  // r, e, l, a, x: a fresh cache per load
  }
  font.close();
  EXPECT_FALSE(font.isLoaded());
}

}  // namespace
}  // namespace qm
