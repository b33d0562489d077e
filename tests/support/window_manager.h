// A window manager (openbox) on a test's private X server, for the runs that
// need one: its close button and Alt+F4 ask the program's window to close,
// as on a desktop. It runs until the object goes. Tests skip when openbox is
// not installed.
#pragma once

#include <memory>
#include <string>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace qmtest {

class WindowManager {
 public:
  /// Starts openbox on `display` and waits (at most 20 s) until it manages
  /// the screen.
  explicit WindowManager(const XvfbDisplay& display);
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  /// Empty when openbox (and xprop, which sees it start) are installed.
  const std::string& missing() const { return missing_; }
  /// Empty when it manages the screen; otherwise what went wrong.
  const std::string& failure() const { return failure_; }

 private:
  TempDir home_;  // its own settings: the shipped ones
  std::unique_ptr<PtyProcess> process_;
  std::string missing_;
  std::string failure_;
};

}  // namespace qmtest
