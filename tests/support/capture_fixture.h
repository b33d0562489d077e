// Shared set-up of the capture tests: a real offscreen window (GuiHarness,
// whose keyboard state the test presses keys in), a temporary working folder
// (captures are written to the working folder) and clocks whose wall clock
// stands where the test sets it (the window's too), so file names are known.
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
    gui.state().clocks = clocks;
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    oldDirectory_ = buffer;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }

  void TearDown() override { [[maybe_unused]] int ignored = chdir(oldDirectory_.c_str()); }

  void setClock(std::time_t seconds) { wallSeconds_ = seconds; }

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
  /// The system's clocks but the wall clock, which reads what setClock set.
  const qm::Clocks clocks = [this] {
    qm::Clocks set = qm::systemClocks();
    set.wallSeconds = [this] { return wallSeconds_; };
    return set;
  }();

 private:
  std::string oldDirectory_;
  std::time_t wallSeconds_ = 0;
};

}  // namespace qmtest
