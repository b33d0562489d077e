/*
 * Formats wall-clock stamps through strftime in local time, and steady-clock spans as zero-padded
 * seconds, minutes and hours. formatNow reads the wall clock from Clocks and passes the result to
 * formatTime.
 */
#include "util/time_format.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace qm {

std::string formatNow(const std::string& pattern, const Clocks& clocks) {
  return formatTime(pattern, clocks.wallSeconds());
}

std::string formatTime(const std::string& pattern, std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char buffer[256];
  // strftime returns 0 when the result does not fit in 256 bytes, so such a pattern yields an
  // empty string.
  size_t n = std::strftime(buffer, sizeof buffer, pattern.c_str(), &local);
  return std::string(buffer, n);
}

std::string formatElapsedTime(int64_t startNs, int64_t endNs) {
  const int64_t milliseconds = (endNs - startNs) / 1000000;
  const float seconds = static_cast<float>(milliseconds) / 1000.0f;
  // The span is cut to whole milliseconds, then the seconds are rounded half away from zero: 59.5
  // s gives 60, and so "01:00".
  const long long s = std::llround(seconds);
  char buffer[64];
  if (s < 60)
    std::snprintf(buffer, sizeof buffer, "%02lld", s);
  else if (s < 3600)
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", s / 60, s % 60);
  else
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
  return buffer;
}

}  // namespace qm
