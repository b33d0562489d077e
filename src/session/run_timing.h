// The two steady-clock readings of a session, in nanoseconds: `start`, taken
// once after the questions were shuffled, and `end`, moved on whenever a
// progress line is made. One per session, owned by the session driver and
// handed to whichever runner asks the questions. Main thread only.
#pragma once

#include <cstdint>

namespace qm {

struct RunTiming {
  int64_t start = 0;
  int64_t end = 0;
};

}  // namespace qm
