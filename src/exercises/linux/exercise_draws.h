// The random draws of the Linux exercises, behind a seam that tests replace.
//
// The program draws from the C library generator (rand), seeded from the
// clock in nanoseconds (seedRandFromClock), so that every run prints an
// exercise of its own. A test installs a source of its own, which fixes the
// draws and makes the seeding a no-op. Main thread only.
#pragma once

#include <functional>

namespace qm {

/// seedRandFromClock; nothing while a test source is in place.
void seedLinuxExerciseDraws();

/// The next draw, 0 or more: rand(), or the test source's next value.
int linuxExerciseDraw();

/// Replaces the draws with `source`, whose values must be 0 or more; an empty
/// function brings rand back.
void setLinuxExerciseDrawsForTests(std::function<int()> source);

}  // namespace qm
