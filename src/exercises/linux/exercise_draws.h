// The random draws of the Linux exercises, behind a seam that tests replace.
//
// The program draws from the C library generator (rand), seeded with the wall
// clock in seconds, so two runs started within the same second print the same
// exercise. A test installs a source of its own, which fixes the draws and
// makes the seeding a no-op. Main thread only.
#pragma once

#include <functional>

namespace qm {

/// srand with the wall clock's seconds; nothing while a test source is in place.
void seedLinuxExerciseDraws();

/// The next draw, 0 or more: rand(), or the test source's next value.
int linuxExerciseDraw();

/// Replaces the draws with `source`, whose values must be 0 or more; an empty
/// function brings rand back.
void setLinuxExerciseDrawsForTests(std::function<int()> source);

}  // namespace qm
