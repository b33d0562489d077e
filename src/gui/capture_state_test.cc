/*
 * Checks the extension table, that a new WindowLoop holds no capture errors nor capture objects,
 * and that the stamp formats the fixed wall-clock second as local time under a UTC zone.
 */
#include "gui/capture_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "gui/window_loop.h"
#include "support/scoped_environment.h"
#include "util/clock.h"

namespace qm {
namespace {

TEST(CaptureState, ExtensionsByExportCode) {
  EXPECT_EQ(screenshotExtensions(),
            (std::unordered_map<int, std::string>{{0, "png"}, {2, "gif"}, {3, "bmp"}}));
}

TEST(CaptureState, ANewWindowsLoopHasNoCaptureLinesNorCaptures) {
  const WindowLoop loop;
  EXPECT_TRUE(loop.captureErrors.empty());
  for (const auto& kind : loop.screenCaptures) {
    EXPECT_EQ(kind.capture, nullptr);
    EXPECT_EQ(kind.nextTick, 0u);
  }
}

TEST(CaptureState, StampIsLocalTimeWithDashesAndNoTimeSeparators) {
  qmtest::ScopedEnvironment environment;
  environment.set("TZ", "UTC");
  // tzset makes the C library reread TZ before the stamp is formatted.
  tzset();
  Clocks clocks = systemClocks();
  clocks.wallSeconds = [] { return std::time_t{1700000000}; };  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(captureTimeStamp(clocks), "2023-11-14_221320");
}

}  // namespace
}  // namespace qm
