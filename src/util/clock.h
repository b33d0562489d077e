// The clocks a run reads, as one value handed down from the entry, which
// makes the real one (systemClocks); tests hand in clocks of their own.
//
// wallSeconds is the calendar time of local-time stamps; steadyNanoseconds
// the monotonic clock that times a run; shuffleNanoseconds the calendar time
// in nanoseconds since the epoch that seeds each shuffle
// (clock_seeded_shuffle.h). A reading is taken when the code that holds the
// clocks needs one. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace qm {

struct Clocks {
  std::function<std::time_t()> wallSeconds;
  std::function<int64_t()> steadyNanoseconds;
  std::function<uint64_t()> shuffleNanoseconds;
};

/// The system's clocks: time(), std::chrono::steady_clock and
/// std::chrono::system_clock.
Clocks systemClocks();

}  // namespace qm
