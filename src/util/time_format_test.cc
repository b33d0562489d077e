/*
 * Checks the elapsed-time layout at its boundaries, and checks formatNow through a fixed wall
 * clock in UTC, so the stamps do not depend on the machine's zone.
 */
#include "util/time_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/scoped_environment.h"
#include "util/clock.h"

namespace qm {
namespace {

TEST(FormatElapsedTime, SecondsMinutesAndHours) {
  const std::pair<double, std::string> cases[] = {
      {0.4, "00"},          {59.4, "59"},         {59.5, "01:00"},       {605, "10:05"},
      {3599.5, "01:00:00"}, {3605, "01:00:05"},   {360000, "100:00:00"}, {0, "00"},
      {60, "01:00"},        {3600, "01:00:00"},
  };
  for (const auto& [seconds, expected] : cases) {
    const int64_t start = 1'000'000'000;
    // Each span starts from a nonzero start, so only the difference matters; 59.5 s and 3599.5 s
    // round up into the next, longer form.
    const auto end = start + static_cast<int64_t>(seconds * 1e9);
    EXPECT_EQ(formatElapsedTime(start, end), expected) << seconds;
  }
}

TEST(FormatNow, UsesTheClockSeamAndEnglishNames) {
  qmtest::ScopedEnvironment environment;
  environment.set("TZ", "UTC");
  // tzset makes the C library read the TZ value just set before localtime_r runs.
  tzset();
  Clocks clocks = systemClocks();
  clocks.wallSeconds = [] { return std::time_t{1700000000}; };  // 2023-11-14 22:13:20 UTC, a Tuesday
  EXPECT_EQ(formatNow("%Y-%m-%d %H:%M:%S", clocks), "2023-11-14 22:13:20");
  EXPECT_EQ(formatNow("%Y%m%d_%H%M%S", clocks), "20231114_221320");
  EXPECT_EQ(formatNow("%a %b %d %Y %H:%M:%S", clocks), "Tue Nov 14 2023 22:13:20");
}

}  // namespace
}  // namespace qm
