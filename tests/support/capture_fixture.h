// Shared set-up of the capture tests: a real offscreen window, a temporary
// working folder (captures are written to the working folder), a keyboard
// state the test presses keys in, and a fixed clock, so file names are known.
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

#include "gui/capture_keys.h"
#include "gui/capture_state.h"
#include "support/offscreen_window.h"
#include "support/temp_dir.h"
#include "util/clock.h"

namespace qmtest {

class CaptureTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;
  static constexpr int kLeftCtrl = 224, kRightCtrl = 228;

  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    setClock(1700000000);  // 2023-11-14 22:13:20
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    oldDirectory_ = buffer;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    qm::setCaptureKeyboardStateForTests(keys);
    qm::captureErrors().clear();
  }

  void TearDown() override {
    qm::setCaptureKeyboardStateForTests(nullptr);
    qm::setWallClockForTests({});
    [[maybe_unused]] int ignored = chdir(oldDirectory_.c_str());
  }

  static void setClock(std::time_t seconds) {
    qm::setWallClockForTests([seconds] { return seconds; });
  }

  void press(std::initializer_list<int> scancodes) {
    for (int s : scancodes) keys[s] = 1;
  }
  void release(std::initializer_list<int> scancodes) {
    for (int s : scancodes) keys[s] = 0;
  }

  /// Names in the working folder, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  OffscreenWindow window{kWidth, kHeight};
  uint8_t keys[SDL_NUM_SCANCODES] = {};

 private:
  std::string oldDirectory_;
};

}  // namespace qmtest
