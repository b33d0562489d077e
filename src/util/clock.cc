#include "util/clock.h"

#include <chrono>

namespace qm {

namespace {
std::function<std::time_t()>& wallOverride() {
  static std::function<std::time_t()> f;
  return f;
}
std::function<int64_t()>& steadyOverride() {
  static std::function<int64_t()> f;
  return f;
}
}  // namespace

std::time_t wallClockSeconds() {
  if (wallOverride()) return wallOverride()();
  return std::time(nullptr);
}

int64_t steadyNanoseconds() {
  if (steadyOverride()) return steadyOverride()();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void setWallClockForTests(std::function<std::time_t()> clock) { wallOverride() = std::move(clock); }
void setSteadyClockForTests(std::function<int64_t()> clock) { steadyOverride() = std::move(clock); }

}  // namespace qm
