#include "support/screen_waits.h"

#include <chrono>
#include <thread>

namespace qmtest {

RunOptions windowRunOptions(const XvfbDisplay& display, const std::string& folder) {
  RunOptions options;
  options.workingDirectory = folder;
  options.environment["DISPLAY"] = display.name();
  options.unsetEnvironment = {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "WAYLAND_DISPLAY"};
  options.environment["LP_NUM_THREADS"] = "1";
  options.environment["LSAN_OPTIONS"] = displayLibraryLeakOptions();
  return options;
}

std::string displayLibraryLeakOptions() {
  return "suppressions=" + std::string(QM_SOURCE_DIR) + "/tests/fixtures/third_party_leaks.supp:print_suppressions=0";
}

std::string stillScreen(const XvfbDisplay& display, int seconds) {
  std::string last = display.screen();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string now = display.screen();
    if (now == last) return now;
    last = std::move(now);
  }
  return {};
}

bool waitForScreenChange(const XvfbDisplay& display, const std::string& before, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (display.screen() != before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace qmtest
