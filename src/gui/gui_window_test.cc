#include "gui/gui_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/gui_harness.h"
#include "support/scoped_environment.h"
#include "support/test_pictures.h"
#include "support/xvfb_display.h"

namespace qm {
namespace {

// A resize is noted in the context and nowhere else: nothing is printed.
TEST(GuiWindowTest, AFreshContextReportsOneResize) {
  qmtest::GuiHarness gui(320, 200);
  GuiWindow context;
  context.renderer = gui.renderer();
  context.window = gui.window().window;
  testing::internal::CaptureStdout();
  context.updateSize();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(context.resized);
  EXPECT_EQ(context.width, 320);
  EXPECT_EQ(context.height, 200);
  EXPECT_EQ(context.previousWidth, 320);
  context.updateSize();
  EXPECT_FALSE(context.resized);
}

// SDL presents a software renderer's pixels through an OpenGL texture unless
// told otherwise; the window's renderer tells it otherwise, and a value from
// the environment still wins.
TEST(GuiWindowTest, TheSoftwareRendererPresentsStraightThroughTheWindowSystem) {
  const struct {
    const char* environment;  // SDL_FRAMEBUFFER_ACCELERATION, or none
    const char* hint;         // what SDL reads when it makes the framebuffer
  } cases[] = {{nullptr, "0"}, {"1", "1"}};
  qmtest::ScopedEnvironment environment;
  for (const auto& c : cases) {
    // The dummy driver never presents through OpenGL, so no GL library loads.
    environment.set("SDL_VIDEODRIVER", "dummy");
    environment.set("SDL_RENDER_DRIVER", "software");
    if (c.environment != nullptr) {
      environment.set("SDL_FRAMEBUFFER_ACCELERATION", c.environment);
    } else {
      environment.unset("SDL_FRAMEBUFFER_ACCELERATION");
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
}

TEST(GuiWindowTest, MesasCpuRasterisersAreToldFromGpus) {
  const struct {
    const char* glRenderer;
    bool cpu;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2) (Software Rasterizer)", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isCpuRasteriser(c.glRenderer), c.cpu) << (c.glRenderer != nullptr ? c.glRenderer : "(null)");
  }
}

// A real window on a private X server, as the program makes it: no window
// flags, SDL's X11 driver, nothing set but what each test sets.
class GuiWindowOnX11Test : public testing::Test {
 protected:
  void SetUp() override {
    if (!display.missing().empty()) GTEST_SKIP() << "Skipped: " << display.missing();
    display.useForSdl();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void openWindow() {
    window = SDL_CreateWindow("Quizmill test", 0, 0, 64, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = createWindowRenderer(window);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
  }
  void closeWindow() {
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
  }
  std::string rendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    return info.name != nullptr ? info.name : "";
  }

  qmtest::XvfbDisplay display;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// Without a GPU SDL's accelerated renderer is OpenGL on Mesa's rasteriser,
// which copies the whole window on every frame; the window takes SDL's
// software renderer instead, made after the OpenGL one turned the window into
// an OpenGL window, and its frames reach the X server.
TEST_F(GuiWindowOnX11Test, WithoutAGpuTheWindowDrawsWithTheSoftwareRenderer) {
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  ASSERT_NO_FATAL_FAILURE(openWindow());
  ASSERT_EQ(rendererName(), "opengl");
  const char* current = currentGlRenderer();
  const std::string gl = current != nullptr ? current : "";
  closeWindow();
  unsetenv("SDL_RENDER_DRIVER");
  if (!isCpuRasteriser(gl.c_str())) GTEST_SKIP() << "OpenGL here is not a CPU rasteriser: " << gl;

  ASSERT_NO_FATAL_FAILURE(openWindow());
  EXPECT_EQ(rendererName(), "software");
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u) << "the OpenGL renderer was never made";
  const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  EXPECT_STREQ(hint != nullptr ? hint : "(none)", "0");

  qmtest::drawKnownPatch(renderer);
  uint32_t read = 0;
  const SDL_Rect at = {10, 10, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &read, 4), 0) << SDL_GetError();
  EXPECT_EQ(read & 0xFFFFFF, 0xC08010u);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  EXPECT_EQ(display.pixel(x + 10, y + 10), 0xC08010);
  EXPECT_EQ(display.pixel(x + 40, y + 10), 0x204060);
}

// A driver named in SDL_RENDER_DRIVER is the one the window gets, whatever
// rasterises it.
TEST_F(GuiWindowOnX11Test, ANamedRendererIsKept) {
  for (const char* driver : {"opengl", "software"}) {
    setenv("SDL_RENDER_DRIVER", driver, 1);
    ASSERT_NO_FATAL_FAILURE(openWindow());
    EXPECT_EQ(rendererName(), driver);
    closeWindow();
  }
}

}  // namespace
}  // namespace qm
