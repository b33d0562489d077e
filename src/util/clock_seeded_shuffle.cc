#include "util/clock_seeded_shuffle.h"

#include <chrono>

namespace qm {

namespace {
std::function<uint64_t()>& clockOverride() {
  static std::function<uint64_t()> f;
  return f;
}
}  // namespace

uint32_t nextShuffleSeed() {
  uint64_t nanoseconds = 0;
  if (clockOverride()) {
    nanoseconds = clockOverride()();
  } else {
    nanoseconds = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
  }
  return static_cast<uint32_t>(nanoseconds);
}

void setShuffleClockForTests(std::function<uint64_t()> nanoseconds) { clockOverride() = std::move(nanoseconds); }

}  // namespace qm
