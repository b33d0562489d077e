// The program's clocks, behind seams that tests can replace.
//
// wallClockSeconds() is the calendar time used for local-time stamps and for
// seeding the C library generator; steadyNanoseconds() is the monotonic clock
// used to time a run. Both are read on the main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace qm {

std::time_t wallClockSeconds();
int64_t steadyNanoseconds();

/// Replaces the clocks (an empty function restores the system clock).
void setWallClockForTests(std::function<std::time_t()> clock);
void setSteadyClockForTests(std::function<int64_t()> clock);

}  // namespace qm
