// The fixture of the end-to-end tests of the window: the real program on a
// private X server (XvfbDisplay), in a fresh folder, in a pseudo-terminal
// whose output the test reads. What the program shows is watched on the
// server's screen; the program and the server end with the test. Tests skip
// when Xvfb or xdotool is not installed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace qmtest {

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override;

  /// Runs the program in `dir` with `args` on the display (`environment`
  /// over the test's; HOME is `dir` unless given) and waits for its window.
  void launch(std::vector<std::string> args, const std::map<std::string, std::string>& environment = {});

  /// A picture once the screen has stopped changing, or empty when it keeps
  /// changing for `limit` (as the answer box's pulsing caret makes it do).
  std::string stillScreen(std::chrono::seconds limit = std::chrono::seconds(5)) const;
  /// Waits (at most `limit`) for the screen to show something else than
  /// `before`.
  bool waitForScreenChange(const std::string& before, std::chrono::seconds limit = std::chrono::seconds(10)) const;
  bool windowStillOpen() const;
  /// Waits (at most 30 s) for the program to end; its exit status, or -1.
  int finish();

  XvfbDisplay display;
  TempDir dir;
  std::unique_ptr<PtyProcess> program;
  std::string window;
};

}  // namespace qmtest
