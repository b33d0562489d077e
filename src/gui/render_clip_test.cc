/*
 * Checks clipReaches and clearFrame on a 100 x 80 test window, reading pixels back after the clip
 * is removed.
 */
#include "gui/render_clip.h"

#include <gtest/gtest.h>

#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

TEST(RenderClipTest, TheClipReachesWhatItMeets) {
  GuiHarness gui(100, 80);
  const SDL_Rect image{10, 10, 30, 20};
  EXPECT_TRUE(clipReaches(gui.renderer(), image));  // no clip: everything
  // The image spans x 10 to 39 and y 10 to 29. A clip starting at x 40 or y 30 misses it, while
  // {39, 29, 5, 5} and {0, 0, 11, 11} each share one corner pixel.
  const struct {
    SDL_Rect clip;
    bool reaches;
  } cases[] = {{{0, 0, 100, 80}, true}, {{39, 29, 5, 5}, true}, {{40, 10, 5, 5}, false}, {{10, 30, 30, 9}, false},
               {{0, 0, 11, 11}, true}};
  for (const auto& c : cases) {
    SDL_RenderSetClipRect(gui.renderer(), &c.clip);
    EXPECT_EQ(clipReaches(gui.renderer(), image), c.reaches) << c.clip.x << "," << c.clip.y;
  }
  SDL_RenderSetClipRect(gui.renderer(), nullptr);
}

TEST(RenderClipTest, ClearFrameClearsOnlyTheClipWhileOneIsSet) {
  GuiHarness gui(100, 80);
  gui.clear(0, 0, 0);
  // Blending is switched on and checked again afterwards, which shows clearFrame restores it. The
  // clip must hold exactly the draw colour while the black around it stays.
  SDL_SetRenderDrawBlendMode(gui.renderer(), SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(gui.renderer(), 200, 100, 50, 255);
  const SDL_Rect clip{10, 20, 30, 15};
  SDL_RenderSetClipRect(gui.renderer(), &clip);
  clearFrame(gui.renderer());
  SDL_RenderSetClipRect(gui.renderer(), nullptr);
  EXPECT_FALSE(gui.anyPixelDiffers(clip, SDL_Color{200, 100, 50, 255}));
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 100, 20}, SDL_Color{0, 0, 0, 255}));
  EXPECT_FALSE(gui.anyPixelDiffers({40, 20, 60, 60}, SDL_Color{0, 0, 0, 255}));
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(gui.renderer(), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
  // With no clip set, the whole window takes the colour.
  clearFrame(gui.renderer());
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 100, 80}, SDL_Color{200, 100, 50, 255}));
}

}  // namespace
}  // namespace qm
