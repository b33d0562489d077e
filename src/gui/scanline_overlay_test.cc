#include "gui/scanline_overlay.h"

#include <gtest/gtest.h>

#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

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
    getOverlayTexture(gui.renderer(), 8, c.height, 255);
    for (int row = 0; row < c.height; ++row) {
      const SDL_Color p = gui.pixel(3, row);
      EXPECT_EQ(p.r, c.shaded[static_cast<size_t>(row)] ? 27 : 255) << c.height << " row " << row;
    }
    EXPECT_EQ(gui.pixel(8, 1).r, 255);  // nothing beyond the overlay
  }
}

TEST(ScanlineOverlayTest, TheIntensityIsTheRowsAlpha) {
  GuiHarness gui;
  gui.clear(255, 255, 255);
  getOverlayTexture(gui.renderer(), 640, 480, 64);
  EXPECT_NEAR(gui.pixel(100, 101).r, 27 * 64 / 255 + 255 * 191 / 255, 2);
  EXPECT_EQ(gui.pixel(100, 100).r, 255);
}

TEST(ScanlineOverlayTest, IntensityZeroDrawsAndKeepsNothing) {
  GuiHarness gui;
  gui.clear(255, 255, 255);
  getOverlayTexture(gui.renderer(), 640, 480, 0);
  EXPECT_EQ(cachedTextures(), 0u);
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 640, 480}, SDL_Color{255, 255, 255, 255}));
}

TEST(ScanlineOverlayTest, OnlyTheCurrentSizeAndIntensityAreKept) {
  GuiHarness gui;
  for (int round = 0; round < 3; ++round) {
    for (int width = 100; width < 140; width += 10) {
      for (int alpha = 60; alpha < 70; alpha += 2) {
        getOverlayTexture(gui.renderer(), width, 90, alpha);
        EXPECT_EQ(cachedTextures(), 1u);
      }
    }
  }
  getOverlayTexture(gui.renderer(), 130, 90, 68);
  EXPECT_EQ(cachedTextures(), 1u);
  EXPECT_NE(overlayTextureCache()[68][130][90], nullptr);
  SDL_Texture* kept = overlayTextureCache()[68][130][90];
  getOverlayTexture(gui.renderer(), 130, 90, 68);
  EXPECT_EQ(overlayTextureCache()[68][130][90], kept);  // reused, not rebuilt
  releaseOverlayTextures();
  EXPECT_EQ(cachedTextures(), 0u);
}

}  // namespace
}  // namespace qm
