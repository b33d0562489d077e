// The random draws of the Linux exercises, behind a seam that tests replace.
//
// The program draws from the run's random source (util/run_random.h), seeded
// once per run from the clock in nanoseconds, so that every run prints an
// exercise of its own. A test installs a source of its own, which fixes the
// draws. Main thread only.
#pragma once

#include <functional>

namespace qm {

/// The next draw, 0 or more: runRandomDraw(), or the test source's next value.
int linuxExerciseDraw();

/// Replaces the draws with `source`, whose values must be 0 or more; an empty
/// function brings the run's source back.
void setLinuxExerciseDrawsForTests(std::function<int()> source);

}  // namespace qm
