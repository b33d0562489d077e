/*
 * Checks that the RGBA conversion decodes many pixel layouts, including 16-bit, 24-bit and indexed
 * ones. It also checks that parts of an area outside the surface keep their bytes. The grab is
 * checked to read the unpresented frame at the window size after resizes and at a texture target's
 * own size. A missing renderer must fail, printing the error line only when verbose.
 */
#include "gui/screen_grab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gui_harness.h"
#include "support/test_pictures.h"

namespace qm {
namespace {

// The alpha of the four-colour surfaces here (red, green, blue and white in
// columns 0 to 3), where the format keeps one.
constexpr Uint8 kAlpha = 7;

// One surface row in RGBA, 4 bytes per column: red, green, blue, white.
const std::vector<uint8_t> kFourColoursRow = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

TEST(SurfaceToRgba, ReadsEveryLayoutThroughItsFormat) {
  // The packed 8-bit formats take the direct mask path. RGB565, RGB555 and INDEX8 go through
  // SDL_GetRGB.
  const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888,   SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ARGB8888,
                            SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGB24,
                            SDL_PIXELFORMAT_BGR24,    SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB555,
                            SDL_PIXELFORMAT_INDEX8};
  for (Uint32 format : formats) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SDL_Surface* s = qmtest::fourColours(format, kAlpha);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    // 4 columns by 2 rows by 4 bytes.
    std::vector<uint8_t> rgba(4 * 2 * 4, 0);
    surfaceToRgba(s, rgba.data(), 4, 2);
    SDL_FreeSurface(s);
    // Alpha is always 255, whatever the surface holds.
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 16), kFourColoursRow);
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 16, rgba.end()), kFourColoursRow);
  }
}

TEST(SurfaceToRgba, NeverReadsOutsideTheSurface) {
  SDL_Surface* s = qmtest::fourColours(SDL_PIXELFORMAT_RGB888, kAlpha);
  // Marks bytes that surfaceAreaToRgba must not write.
  const uint8_t untouched = 0xAB;
  struct Case {
    const char* what;
    SDL_Rect area;
    std::vector<int> readColumns;  // output column -> surface column, -1 for untouched
  } cases[] = {
      {"larger than the surface", {0, 0, 6, 3}, {0, 1, 2, 3, -1, -1}},
      {"shifted right", {2, 1, 4, 2}, {2, 3, -1, -1}},
      {"shifted left and up", {-1, -1, 3, 2}, {-1, 0, 1}},
      {"wholly outside", {10, 10, 2, 2}, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> rgba(size_t(c.area.w * c.area.h * 4), untouched);
    surfaceAreaToRgba(s, c.area, rgba.data());
    for (int y = 0; y < c.area.h; ++y)
      for (int x = 0; x < c.area.w; ++x) {
        const int sourceRow = c.area.y + y, sourceColumn = c.readColumns[size_t(x)];
        // The surface has 2 rows, so a source row below 0 or above 1 must stay untouched. For
        // "shifted left and up", output (0,0) maps to surface (-1,-1).
        const bool read = sourceColumn >= 0 && sourceRow >= 0 && sourceRow < 2;
        const uint8_t* got = &rgba[size_t((y * c.area.w + x) * 4)];
        for (int k = 0; k < 4; ++k)
          EXPECT_EQ(got[k], read ? kFourColoursRow[size_t(sourceColumn * 4 + k)] : untouched)
              << "at " << x << "," << y;
      }
  }
  SDL_FreeSurface(s);
}

TEST(ScreenGrab, ReadsTheFrameBeingDrawnAtItsPresentSize) {
  qmtest::GuiHarness gui(64, 48);
  SDL_Window* window = gui.window().window;
  gui.clear(255, 0, 0);
  SDL_SetRenderDrawColor(gui.renderer(), 0, 0, 255, 255);
  // Drawn but not presented: the grab must see this pixel.
  SDL_RenderDrawPoint(gui.renderer(), 10, 20);
  ScreenGrab grab;
  ASSERT_TRUE(getScreenShotToSurface(grab, window, gui.renderer(), true));
  ASSERT_NE(grab.surface, nullptr);
  EXPECT_EQ(grab.surface->w, 64);
  EXPECT_EQ(grab.surface->h, 48);
  std::vector<uint8_t> rgba(64 * 48 * 4);
  surfaceToRgba(grab.surface, rgba.data(), 64, 48);
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  // Byte offset of pixel (10,20) in 64-pixel rows, (20·64+10)·4 = 5160.
  const size_t blue = (20 * 64 + 10) * 4;
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + long(blue), rgba.begin() + long(blue + 4)),
            (std::vector<uint8_t>{0, 0, 255, 255}));

  // After the window shrinks or grows the grab follows it.
  for (auto size : {std::pair{32, 16}, std::pair{80, 60}}) {
    SDL_SetWindowSize(window, size.first, size.second);
    // Lets SDL handle the resize before the renderer's output size is read.
    SDL_PumpEvents();
    gui.clear(0, 255, 0);
    ASSERT_TRUE(getScreenShotToSurface(grab, window, gui.renderer(), false));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(gui.renderer(), &w, &h);
    EXPECT_EQ(std::pair(w, h), size);
    EXPECT_EQ(grab.surface->w, w);
    EXPECT_EQ(grab.surface->h, h);
    // The buffer holds exactly pitch times height bytes, with no slack.
    EXPECT_EQ(size_t(grab.surface->pitch) * size_t(h), grab.pixels.size());
  }
}

TEST(ScreenGrab, ReadsARenderTargetTextureAtItsOwnSize) {
  qmtest::GuiHarness gui(64, 48);
  // A 20x10 target, unlike the 64x48 window, shows the grab takes the target's size.
  SDL_Texture* target = SDL_CreateTexture(gui.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 20, 10);
  ASSERT_NE(target, nullptr) << SDL_GetError();
  SDL_SetRenderTarget(gui.renderer(), target);
  gui.clear(0, 0, 255);
  ScreenGrab grab;
  ASSERT_TRUE(getScreenShotToSurface(grab, gui.window().window, gui.renderer(), false));
  EXPECT_EQ(grab.surface->w, 20);
  EXPECT_EQ(grab.surface->h, 10);
  std::vector<uint8_t> rgba(20 * 10 * 4);
  surfaceToRgba(grab.surface, rgba.data(), 20, 10);
  // The last pixel proves the whole 20x10 target was read.
  EXPECT_EQ(std::vector<uint8_t>(rgba.end() - 4, rgba.end()), (std::vector<uint8_t>{0, 0, 255, 255}));
  // The window is made the target again before the texture is destroyed.
  SDL_SetRenderTarget(gui.renderer(), nullptr);
  SDL_DestroyTexture(target);
}

TEST(ScreenGrab, MissingRendererFailsWithTheVerboseLine) {
  ScreenGrab grab;
  testing::internal::CaptureStdout();
  // Without verbose, the failure prints nothing.
  EXPECT_FALSE(getScreenShotToSurface(grab, nullptr, nullptr, false));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(getScreenShotToSurface(grab, nullptr, nullptr, true));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Error on getScreenShotToSurface: ", 0), 0u) << out;
  EXPECT_EQ(out.back(), '\n');
  // A failed grab leaves no surface behind.
  EXPECT_EQ(grab.surface, nullptr);
}

}  // namespace
}  // namespace qm
