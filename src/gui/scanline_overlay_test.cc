/*
 * Drives the overlay functions on a GuiHarness renderer and reads the pixels back to check the row
 * pattern, the blend at a given alpha, drawing limited to a rectangle or clip rectangle, and the
 * cache's size. Each test clears to a known colour first, so any pixel that differs from it was
 * written by the overlay.
 */
#include "gui/scanline_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/frame_comparison.h"
#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

// Counts the leaf entries of the three-level alpha -> width -> height map, one per cached texture,
// so a single kept texture reads as 1 however the levels are nested.
size_t cachedTextures() {
  size_t count = 0;
  for (const auto& [alpha, byWidth] : overlayTextureCache()) {
    for (const auto& [width, byHeight] : byWidth) count += byHeight.size();
  }
  return count;
}

TEST(ScanlineOverlayTest, OddRowsAreShadedAndEvenRowsLeftClear) {
  GuiHarness gui;
  const struct {
    int height;
    std::vector<bool> shaded;  // by row
  } cases[] = {{1, {false}}, {2, {false, true}}, {5, {false, true, false, true, false}}};
  for (const auto& c : cases) {
    gui.clear(255, 255, 255);
    // Alpha 255 makes a shaded row exactly the overlay colour (27) over white, with no blending to
    // allow for.
    getOverlayTexture(gui.renderer(), 8, c.height, 255);
    for (int row = 0; row < c.height; ++row) {
      const SDL_Color p = gui.pixel(3, row);
      EXPECT_EQ(p.r, c.shaded[static_cast<size_t>(row)] ? 27 : 255) << c.height << " row " << row;
    }
    // Column 8 is the first one past an overlay 8 pixels wide, and row 1 would be shaded if the
    // overlay reached it.
    EXPECT_EQ(gui.pixel(8, 1).r, 255);  // nothing beyond the overlay
  }
}

TEST(ScanlineOverlayTest, TheIntensityIsTheRowsAlpha) {
  GuiHarness gui;
  gui.clear(255, 255, 255);
  getOverlayTexture(gui.renderer(), 640, 480, 64);
  // Row 101 is odd, so it is shaded. At alpha 64 the blend is 27*64/255 = 6 plus 255*191/255 =
  // 191, which is 197; the tolerance of 2 covers the renderer's rounding. Row 100 is even and
  // stays 255.
  EXPECT_NEAR(gui.pixel(100, 101).r, 27 * 64 / 255 + 255 * 191 / 255, 2);
  EXPECT_EQ(gui.pixel(100, 100).r, 255);
}

// Over a rectangle (given, or the renderer's clip rectangle), the overlay
// gives the pixels of the whole window's overlay there, its rows counted from
// the window's top, and changes nothing else.
TEST(ScanlineOverlayTest, OverARectangleItIsTheWholeOverlayThere) {
  GuiHarness gui(160, 100);
  // The same background is redrawn before each trial. Blend mode none makes the stripe replace
  // pixels exactly. The stripe covers rows 40 to 46, so the 1x1 areas at rows 40 (even) and 41
  // (odd) test both parities counted from the window's top.
  const auto content = [&] {
    gui.clear(200, 180, 160);
    SDL_SetRenderDrawBlendMode(gui.renderer(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gui.renderer(), 20, 90, 250, 255);
    const SDL_Rect stripe{0, 40, 160, 7};
    SDL_RenderFillRect(gui.renderer(), &stripe);
  };
  content();
  const std::vector<uint32_t> background = qmtest::readFrame(gui.renderer(), 160, 100);
  getOverlayTexture(gui.renderer(), 160, 100, 96);
  // `whole` is the reference overlay over the full window. Each expected frame is `background`
  // outside the area and `whole` inside it.
  const std::vector<uint32_t> whole = qmtest::readFrame(gui.renderer(), 160, 100);

  for (const bool throughClip : {false, true}) {
    // The last two areas stick out past the right and bottom edges and past the top-left corner.
    // The loops below clamp them to the 160x100 window.
    for (const SDL_Rect area : {SDL_Rect{0, 0, 160, 100}, SDL_Rect{3, 7, 20, 9}, SDL_Rect{50, 40, 1, 1},
                                SDL_Rect{50, 41, 1, 1}, SDL_Rect{150, 90, 40, 40}, SDL_Rect{-10, -3, 20, 6}}) {
      content();
      if (throughClip) {
        SDL_RenderSetClipRect(gui.renderer(), &area);
        getOverlayTexture(gui.renderer(), 160, 100, 96);
        // The clip is reset before the next trial because content() clears the window, and a clip
        // left in place would limit that clear.
        SDL_RenderSetClipRect(gui.renderer(), nullptr);
      } else {
        drawOverlayOver(gui.renderer(), 160, 100, 96, area);
      }
      std::vector<uint32_t> expected = background;
      for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, 100); ++y) {
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, 160); ++x) {
          expected[y * 160 + x] = whole[y * 160 + x];
        }
      }
      const qmtest::FrameDifference difference =
          qmtest::compareFrames(expected, qmtest::readFrame(gui.renderer(), 160, 100), 160);
      EXPECT_EQ(difference.count, 0) << (throughClip ? "clip " : "area ") << area.x << "," << area.y << " "
                                     << area.w << "x" << area.h << ": " << difference.describe();
    }
  }
}

TEST(ScanlineOverlayTest, IntensityZeroDrawsAndKeepsNothing) {
  GuiHarness gui;
  gui.clear(255, 255, 255);
  getOverlayTexture(gui.renderer(), 640, 480, 0);
  // No texture is made for alpha 0, so the cache stays empty and every pixel keeps its white.
  EXPECT_EQ(cachedTextures(), 0u);
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 640, 480}, SDL_Color{255, 255, 255, 255}));
}

TEST(ScanlineOverlayTest, OnlyTheCurrentSizeAndIntensityAreKept) {
  GuiHarness gui;
  // 3 rounds of 4 widths and 5 alphas each. Every new (width, alpha) replaces the old texture, so
  // the count stays at 1 after each of the 60 calls.
  for (int round = 0; round < 3; ++round) {
    for (int width = 100; width < 140; width += 10) {
      for (int alpha = 60; alpha < 70; alpha += 2) {
        getOverlayTexture(gui.renderer(), width, 90, alpha);
        EXPECT_EQ(cachedTextures(), 1u);
      }
    }
  }
  // (130, 90, 68) is also the last size the loop drew, so this call finds its texture already
  // cached.
  getOverlayTexture(gui.renderer(), 130, 90, 68);
  EXPECT_EQ(cachedTextures(), 1u);
  EXPECT_NE(overlayTextureCache()[68][130][90], nullptr);
  SDL_Texture* kept = overlayTextureCache()[68][130][90];
  getOverlayTexture(gui.renderer(), 130, 90, 68);
  // The same pointer shows the texture was reused, not destroyed and made again.
  EXPECT_EQ(overlayTextureCache()[68][130][90], kept);  // reused, not rebuilt
  releaseOverlayTextures();
  EXPECT_EQ(cachedTextures(), 0u);
}

}  // namespace
}  // namespace qm
