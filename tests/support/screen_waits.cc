/*
 * Builds the options for running the program in a window on a private X server, and polls that
 * server's screen until it differs from a snapshot. The leak options are a function of their own
 * so that any other run starting SDL's video can reuse them.
 */
#include "support/screen_waits.h"

#include <chrono>

#include "support/deadline.h"

namespace qmtest {

RunOptions windowRunOptions(const XvfbDisplay& display, const std::string& folder) {
  RunOptions options;
  options.workingDirectory = folder;
  options.environment["DISPLAY"] = display.name();
  // The display is the only thing left to lead SDL's choice, so a driver forced in the test's own
  // environment, or a Wayland session, does not send the window elsewhere.
  options.unsetEnvironment = {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "WAYLAND_DISPLAY"};
  options.environment["LP_NUM_THREADS"] = "1";
  options.environment["LSAN_OPTIONS"] = displayLibraryLeakOptions();
  return options;
}

std::string displayLibraryLeakOptions() {
  return "suppressions=" + std::string(QM_SOURCE_DIR) + "/tests/fixtures/third_party_leaks.supp:print_suppressions=0";
}

bool waitForScreenChange(const XvfbDisplay& display, const std::string& before, int seconds) {
  return waitUntil([&] { return display.screen() != before; }, std::chrono::seconds(seconds),
                   std::chrono::milliseconds(50));
}

}  // namespace qmtest
