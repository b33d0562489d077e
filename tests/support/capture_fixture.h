// Shared set-up of the capture tests: a real offscreen window (GuiHarness,
// whose keyboard state the test presses keys in), a temporary working folder
// (captures are written to the working folder) and a fixed wall clock, so
// file names are known.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/capture_state.h"
#include "support/gui_harness.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "util/clock.h"

namespace qmtest {

class CaptureTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;
  static constexpr int kLeftCtrl = 224, kRightCtrl = 228;

  void SetUp() override {
    environment.set("TZ", "UTC");
    tzset();
    setClock(1700000000);  // 2023-11-14 22:13:20
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    oldDirectory_ = buffer;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }

  void TearDown() override {
    qm::setWallClockForTests({});
    [[maybe_unused]] int ignored = chdir(oldDirectory_.c_str());
  }

  static void setClock(std::time_t seconds) {
    qm::setWallClockForTests([seconds] { return seconds; });
  }

  SDL_Window* window() { return gui.window().window; }
  SDL_Renderer* renderer() { return gui.renderer(); }
  void fill(uint8_t r, uint8_t g, uint8_t b) { gui.clear(r, g, b); }
  void fillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_SetRenderDrawColor(gui.renderer(), r, g, b, 255);
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(gui.renderer(), &rect);
  }
  void resize(int width, int height) {
    SDL_SetWindowSize(window(), width, height);
    SDL_PumpEvents();
  }

  void press(std::initializer_list<int> scancodes) {
    for (int s : scancodes) gui.setKey(s, true);
  }
  void release(std::initializer_list<int> scancodes) {
    for (int s : scancodes) gui.setKey(s, false);
  }

  /// Names in the working folder, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScopedEnvironment environment;
  TempDir dir;
  GuiHarness gui{kWidth, kHeight};

 private:
  std::string oldDirectory_;
};

}  // namespace qmtest
