// The run's one source of random draws: the values of the generated
// exercises (programming and Linux) and the model answers of the CSV export.
//
// It is seeded once per run, at its first draw, with the clock's nanoseconds
// since the epoch cut to their low 32 bits, so that two runs started within
// one second, one after the other or in a whole lab at once, draw apart. The
// shuffle (clock_seeded_shuffle.h) keeps a generator of its own. Tests fix the
// sequence through seedRunRandom, or hand a DrawSource of their own to the
// code that draws. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

/// Where code that draws takes its random numbers: one non-negative number
/// per call. A run hands in runRandomDraw; tests script the numbers.
using DrawSource = std::function<int()>;

/// The next draw, from 0 to 2147483647 (the range of the C library's rand); a
/// choice among n candidates is a draw modulo n.
int runRandomDraw();

/// Seeds the source with `seed`: the draws that follow are that seed's
/// sequence, wherever they are made. For tests and benchmarks.
void seedRunRandom(uint32_t seed);

}  // namespace qm
