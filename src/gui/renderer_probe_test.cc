#include "gui/renderer_probe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "gui/gui_window.h"
#include "support/fresh_process.h"
#include "support/scoped_environment.h"
#include "support/test_pictures.h"
#include "support/xvfb_display.h"

namespace qm {
namespace {

// A GL library or driver mapped into this process: what a process that made
// an OpenGL context keeps until it ends.
std::string glLibraryLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t path = line.find('/');
    if (path == std::string::npos) continue;
    for (const char* name : {"/libGL", "/libEGL", "_dri.so", "/libLLVM", "/libgallium"}) {
      if (line.find(name, path) != std::string::npos) return line.substr(path);
    }
  }
  return {};
}

TEST(RendererProbeTest, NothingIsAskedWhenADriverIsNamed) {
  qmtest::ScopedEnvironment environment;
  environment.set("SDL_RENDER_DRIVER", "software");
  RendererProbe probe;
  EXPECT_EQ(probe.answer(), AcceleratedRenderer::kUnknown);
}

TEST(RendererProbeTest, NothingIsAskedOnceSdlIsInitialised) {
  qmtest::ScopedEnvironment environment;
  environment.set("SDL_VIDEODRIVER", "dummy");
  environment.unset("SDL_RENDER_DRIVER");
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  RendererProbe probe;
  EXPECT_EQ(probe.answer(), AcceleratedRenderer::kUnknown);
  SDL_Quit();
}

// On a private X server, nothing set, as the program asks, in a fresh
// process: whether a process has loaded GL tells only in one that never made
// an OpenGL renderer (a test before may have), and these checks make one.
void onAPrivateDisplay(const std::function<void(const qmtest::XvfbDisplay&)>& check) {
  qmtest::inAFreshProcess([&] {
    qmtest::XvfbDisplay display;
    if (!display.missing().empty()) GTEST_SKIP() << "Skipped: " << display.missing();
    display.useForSdl();
    check(display);
    SDL_Quit();
  });
}

// The child answers what this process would find by making the OpenGL
// renderer itself, and this process loads no GL to learn it.
TEST(RendererProbeOnX11Test, TheAnswerIsWhatTheOpenGlRendererWouldFindWithoutLoadingIt) {
  onAPrivateDisplay([](const qmtest::XvfbDisplay&) {
    RendererProbe probe;
    const AcceleratedRenderer answer = probe.answer();
    EXPECT_EQ(glLibraryLoaded(), "");
    EXPECT_EQ(probe.answer(), answer) << "a second call gives the first answer";

    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Quizmill test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    const bool cpu = renderer != nullptr && isOpenGlRenderer(renderer) && isCpuRasteriser(currentGlRenderer());
    EXPECT_EQ(answer, cpu ? AcceleratedRenderer::kCpuRasteriser : AcceleratedRenderer::kOther);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  });
}

// Told before SDL starts that OpenGL would run on the CPU, the window draws
// with the software renderer and never becomes an OpenGL window: no GL
// library, no rasteriser thread, and its frames reach the X server.
TEST(RendererProbeOnX11Test, AWindowOnACpuRasteriserNeverLoadsOpenGl) {
  onAPrivateDisplay([](const qmtest::XvfbDisplay& display) {
    RendererProbe probe;
    const AcceleratedRenderer answer = probe.answer();
    if (answer != AcceleratedRenderer::kCpuRasteriser) GTEST_SKIP() << "OpenGL here does not run on the CPU";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Quizmill test", 0, 0, 64, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = createWindowRenderer(window, answer);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    EXPECT_STREQ(info.name, "software");
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u);

    qmtest::drawKnownPatch(renderer);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(display.pixel(x + 10, y + 10), 0xC08010);
    EXPECT_EQ(display.pixel(x + 40, y + 10), 0x204060);
    EXPECT_EQ(glLibraryLoaded(), "");

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  });
}

}  // namespace
}  // namespace qm
