#include "gui/gui_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/gui_harness.h"

namespace qm {
namespace {

TEST(GuiWindowTest, AFreshContextReportsOneResize) {
  qmtest::GuiHarness gui(320, 200);
  GuiWindow context;
  context.renderer = gui.renderer();
  context.window = gui.window().window;
  context.updateSize();
  EXPECT_TRUE(context.resized);
  EXPECT_EQ(context.width, 320);
  EXPECT_EQ(context.height, 200);
  context.updateSize();
  EXPECT_FALSE(context.resized);
}

TEST(GuiWindowTest, VerboseContextsPrintTheNewSize) {
  qmtest::GuiHarness gui(320, 200);
  const struct {
    bool verbose;
    const char* printed;
  } cases[] = {{true, "Windows was resized to 320x200!\n"}, {false, ""}};
  for (const auto& c : cases) {
    GuiWindow context = gui.window();
    context.previousWidth = context.previousHeight = 0;
    context.verbose = c.verbose;
    testing::internal::CaptureStdout();
    context.updateSize();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(context.previousWidth, 320);
  }
}

// SDL presents a software renderer's pixels through an OpenGL texture unless
// told otherwise; the window's renderer tells it otherwise, and a value from
// the environment still wins.
TEST(GuiWindowTest, TheSoftwareRendererPresentsStraightThroughTheWindowSystem) {
  const struct {
    const char* environment;  // SDL_FRAMEBUFFER_ACCELERATION, or none
    const char* hint;         // what SDL reads when it makes the framebuffer
  } cases[] = {{nullptr, "0"}, {"1", "1"}};
  for (const auto& c : cases) {
    // The dummy driver never presents through OpenGL, so no GL library loads.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (c.environment != nullptr) {
      setenv("SDL_FRAMEBUFFER_ACCELERATION", c.environment, 1);
    } else {
      unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Quizmill test", 0, 0, 64, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = createWindowRenderer(window);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    EXPECT_STREQ(info.name, "software");
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    EXPECT_STREQ(hint != nullptr ? hint : "(none)", c.hint);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

}  // namespace
}  // namespace qm
