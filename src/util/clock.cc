/*
 * Builds the real clocks. Each field is a lambda that reads its clock only when called, so a
 * Clocks value holds no time of its own.
 */
#include "util/clock.h"

#include <chrono>

namespace qm {

Clocks systemClocks() {
  return Clocks{
      .wallSeconds = [] { return std::time(nullptr); },
      .steadyNanoseconds =
          [] {
            // Only differences between steady readings are meaningful, because the clock's epoch
            // is unspecified.
            return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count());
          },
      .shuffleNanoseconds =
          [] {
            return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
          },
  };
}

}  // namespace qm
