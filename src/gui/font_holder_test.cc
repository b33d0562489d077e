/*
 * Tests labels by drawing into a GuiHarness window and reading its pixels back. They check the
 * colour packing, the renderer state a draw leaves behind, and that text and background stay in
 * the box and inside any clip the caller set. They also check that text is drawn literally and in
 * full, that an unknown font draws only the background, what setPointSize keeps, and that labels
 * can move inside a vector.
 */
#include "gui/font_holder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/embedded_fonts.h"
#include "support/frame_comparison.h"
#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

// The colour the tests clear to, so any pixel that differs from it was drawn by the label.
constexpr SDL_Color kBlack{0, 0, 0, 255};

// Scans each one-pixel column of the area and returns the x of the rightmost column holding any
// non-black pixel, or -1 when nothing was drawn.
int inkRight(GuiHarness& gui, const SDL_Rect& area) {
  int last = -1;
  for (int x = area.x; x < area.x + area.w; ++x) {
    if (gui.anyPixelDiffers(SDL_Rect{x, area.y, 1, area.h}, kBlack)) last = x;
  }
  return last;
}

// White text with the default background 0, which is fully transparent, so only the glyphs change
// pixels.
FontHolder whiteLabel(GuiHarness& gui, SDL_Rect box, const std::string& font = "SourceCodePro-Regular.ttf",
                      int size = 16, uint32_t background = 0) {
  return FontHolder(gui.renderer(), box, {font, size}, {0xffffffff, 0x20ffffff, background}, 0);
}

TEST(FontHolderTest, ColoursArePackedRedInTheLowestByte) {
  const SDL_Color c = unpackColour(0xc0ffeedd);
  EXPECT_EQ(c.r, 0xdd);
  EXPECT_EQ(c.g, 0xee);
  EXPECT_EQ(c.b, 0xff);
  EXPECT_EQ(c.a, 0xc0);
  EXPECT_EQ(packColour(c), 0xc0ffeeddu);
}

// The draw colour set beforehand (1, 2, 3, 4) must not survive the draw, and with no caller clip,
// clipping must end up disabled.
TEST(FontHolderTest, DrawingLeavesTheRendererPlain) {
  GuiHarness gui;
  FontHolder label = whiteLabel(gui, {10, 10, 200, 50});
  SDL_SetRenderDrawColor(gui.renderer(), 1, 2, 3, 4);
  label.draw("state");
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(gui.renderer(), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
  uint8_t r, g, b, a;
  SDL_GetRenderDrawColor(gui.renderer(), &r, &g, &b, &a);
  EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(SDL_RenderIsClipEnabled(gui.renderer()), SDL_FALSE);
}

TEST(FontHolderTest, TextAndBackgroundStayInsideTheBox) {
  GuiHarness gui;
  gui.clear(0, 0, 0);
  const SDL_Rect box{120, 90, 130, 44};
  FontHolder label = whiteLabel(gui, box, "Play-Bold.ttf", 20, 0x40202020);
  // A text far too long for a 130 by 44 box, with descenders and a row of wide glyphs, tries to
  // reach past every edge.
  label.draw("A long label text that cannot fit in its box: it wraps, and its lower lines are cut gjpqy\nWWWWWWWWWWWW");
  EXPECT_TRUE(gui.anyPixelDiffers(box, kBlack));
  // The four bands above, below, left of and right of the box, covering the whole 640 by 480 frame
  // outside it.
  SDL_Rect outside[] = {{0, 0, 640, box.y}, {0, box.y + box.h, 640, 480 - box.y - box.h}, {0, 0, box.x, 480},
                        {box.x + box.w, 0, 640 - box.x - box.w, 480}};
  for (const SDL_Rect& area : outside) EXPECT_FALSE(gui.anyPixelDiffers(area, kBlack));
}

TEST(FontHolderTest, TheBackgroundIsBlendedOverTheBox) {
  GuiHarness gui;
  gui.clear(200, 0, 0);
  // The background 0x80ffffff is white at alpha 128 over a red of 200. Red comes out near
  // 255*128/255 + 200*127/255 ≈ 227 and green near 128.
  FontHolder label(gui.renderer(), {0, 0, 50, 50}, {kDefaultLabelFont, 12}, {0xffffffff, 0, 0x80ffffff}, 0);
  label.draw("");
  const SDL_Color p = gui.pixel(25, 25);
  EXPECT_NEAR(p.r, 227, 2);  // half white over red
  EXPECT_NEAR(p.g, 127, 2);
  // The pixel at x 60 lies outside the 50-wide box, so it keeps the cleared red.
  EXPECT_EQ(gui.pixel(60, 25).r, 200);
}

// A label drawn while the caller has a clip rectangle (a patch of a frame)
// gives there the pixels of the whole label, changes nothing outside it and
// leaves that clip in place.
TEST(FontHolderTest, ALabelKeepsWithinTheCallersClip) {
  GuiHarness gui(320, 200);
  FontHolder label(gui.renderer(), {5, 5, 300, 120}, {"SourceCodePro-Regular.ttf", 16}, {0xc0ffffff, 0, 0x80402010}, 0);
  const std::string text = "A label long enough to wrap over a few lines of its box, 100% of them.";
  gui.clear(30, 40, 50);
  const std::vector<uint32_t> background = qmtest::readFrame(gui.renderer(), 320, 200);
  label.draw(text);
  // The reference frame: the whole label drawn with no caller clip.
  const std::vector<uint32_t> whole = qmtest::readFrame(gui.renderer(), 320, 200);

  // The clips include the full frame, a small patch, a single pixel, and two that run past the
  // frame's right or bottom edge.
  for (const SDL_Rect clip : {SDL_Rect{0, 0, 320, 200}, SDL_Rect{17, 9, 40, 21}, SDL_Rect{100, 30, 1, 1},
                              SDL_Rect{250, 101, 100, 100}, SDL_Rect{0, 150, 320, 50}}) {
    gui.clear(30, 40, 50);
    SDL_RenderSetClipRect(gui.renderer(), &clip);
    label.draw(text);
    SDL_Rect after{0, 0, 0, 0};
    SDL_RenderGetClipRect(gui.renderer(), &after);
    EXPECT_TRUE(SDL_RenderIsClipEnabled(gui.renderer()) && SDL_RectEquals(&after, &clip));
    SDL_RenderSetClipRect(gui.renderer(), nullptr);
    std::vector<uint32_t> expected = background;
    // The expected frame is the background with only the clip's part taken from the reference. The
    // bounds stop at 320 by 200 for clips that run past the frame.
    for (int y = clip.y; y < std::min(clip.y + clip.h, 200); ++y) {
      for (int x = clip.x; x < std::min(clip.x + clip.w, 320); ++x) expected[y * 320 + x] = whole[y * 320 + x];
    }
    const qmtest::FrameDifference difference =
        qmtest::compareFrames(expected, qmtest::readFrame(gui.renderer(), 320, 200), 320);
    EXPECT_EQ(difference.count, 0) << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h << ": "
                                   << difference.describe();
  }
}

TEST(FontHolderTest, PercentSignsAreDrawnLiterally) {
  GuiHarness gui;
  const SDL_Rect box{0, 0, 600, 30};
  int widths[3] = {};
  // Each text is formatted differently by printf, so a formatting step would change its width.
  const char* texts[3] = {"100%", "100%%", "%d%s%n"};
  for (int i = 0; i < 3; ++i) {
    gui.clear(0, 0, 0);
    FontHolder label = whiteLabel(gui, box);
    label.draw(texts[i]);
    widths[i] = inkRight(gui, box);
  }
  // The font is monospaced at 10 px a cell here: "100%%" has one more character than "100%".
  EXPECT_EQ(widths[1] - widths[0], 10);  // one more cell: "%%" stays two signs
  EXPECT_GT(widths[2], 50);              // six characters, no formatting
}

TEST(FontHolderTest, LongTextsAreDrawnWhole) {
  GuiHarness gui;
  gui.clear(0, 0, 0);
  std::string text;
  // Each line is 49 spaces and a newline, 50 bytes, so 30 lines put the '#' at byte 1500.
  for (int line = 0; line < 30; ++line) text += std::string(49, ' ') + "\n";
  text += "#";  // byte 1500, far past the old 1023-byte cut
  FontHolder label = whiteLabel(gui, {0, 0, 640, 480}, "NotoSansMono-Regular.ttf", 8);
  label.draw(text);
  const int step = lineStepFor(8);
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 640, 30 * step}, kBlack));
  EXPECT_TRUE(gui.anyPixelDiffers({0, 30 * step, 20, step}, kBlack));
}

TEST(FontHolderTest, AnUnknownFontDrawsOnlyTheBackground) {
  GuiHarness gui;
  gui.clear(0, 0, 0);
  // Font names match by case, so the lowercase name finds no embedded font, as the last check
  // shows.
  FontHolder label = whiteLabel(gui, {0, 0, 100, 40}, "play-bold.ttf");
  label.draw("invisible");
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 100, 40}, kBlack));
  EXPECT_EQ(embeddedFonts().count("play-bold.ttf"), 0u);
}

TEST(FontHolderTest, SetPointSizeKeepsEverythingButTheSize) {
  GuiHarness gui;
  FontHolder label(gui.renderer(), {1, 2, 300, 40}, {"NotoSansMono-Bold.ttf", 10, kOutlineStyle},
                   {0xff00ff00, 0x12345678, 0x40302010}, 2);
  // Changing colour directly skips recolour, but the next load still uses this red, 0xff0000ff.
  label.colour = 0xff0000ff;
  label.setPointSize(20);
  EXPECT_EQ(label.font->pointSize(), 20);
  EXPECT_EQ(label.box.x, 1);
  EXPECT_EQ(label.box.w, 300);
  EXPECT_EQ(label.alignment, 2);
  EXPECT_EQ(label.spareColour, 0x12345678u);
  EXPECT_EQ(packColour(label.background), 0x40302010u);
  EXPECT_EQ(label.style, kOutlineStyle);
  // The text is drawn in the colour the font was last loaded with: red.
  gui.clear(0, 0, 0);
  // Outline style is dropped and the font reloaded so the glyphs are solid and their red can be
  // seen.
  label.style = 0;
  label.setPointSize(20);
  label.draw("HHHH");
  bool red = false;
  // Alignment 2 is right, so the red glyphs are looked for near the right end of the 300-wide box.
  for (int x = 200; x < 301 && !red; ++x) {
    for (int y = 2; y < 30 && !red; ++y) {
      const SDL_Color p = gui.pixel(x, y);
      red = p.r > 200 && p.g < 80 && p.b < 80;
    }
  }
  EXPECT_TRUE(red);
}

TEST(FontHolderTest, LabelsMoveIntoVectorsWithoutFreeingTwice) {
  GuiHarness gui;
  std::vector<FontHolder> labels;
  // Pushing eight labels makes the vector reallocate and move them; the erase moves them again.
  for (int i = 0; i < 8; ++i) labels.push_back(whiteLabel(gui, {0, i * 20, 100, 20}));
  for (FontHolder& label : labels) label.draw("option");
  labels.erase(labels.begin());
  EXPECT_EQ(labels.size(), 7u);
}

}  // namespace
}  // namespace qm
