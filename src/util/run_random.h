// The run's source of random draws: the values of the generated exercises
// (programming and Linux) and the model answers of the CSV export.
//
// Main makes one RunRandom per run and hands its DrawSource to the code that
// draws. Unless given a seed, it seeds itself at its first draw with the
// nanoseconds since the epoch that the run's clocks read (their
// shuffleNanoseconds), cut to their low 32 bits, so that two
// runs started within one second, one after the other or in a whole lab at
// once, draw apart. The shuffle (clock_seeded_shuffle.h) keeps a generator of
// its own. Tests and benchmarks give a seed, or script the numbers in a
// DrawSource of their own. Not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

#include "util/clock.h"

namespace qm {

/// Where code that draws takes its random numbers: one non-negative number
/// per call. A run hands in its RunRandom's source; tests script the numbers.
using DrawSource = std::function<int()>;

/// One run's random numbers.
class RunRandom {
 public:
  /// Seeded at the first draw from the nanoseconds `clocks` read then.
  explicit RunRandom(Clocks clocks);
  /// Seeded with `seed`: the draws are that seed's sequence.
  explicit RunRandom(uint32_t seed);
  RunRandom(const RunRandom&) = delete;
  RunRandom& operator=(const RunRandom&) = delete;

  /// The next draw, from 0 to 2147483647 (the range of the C library's rand);
  /// a choice among n candidates is a draw modulo n.
  int draw();

  /// A DrawSource that draws from this object, which must outlive it.
  DrawSource source();

 private:
  Clocks clocks_;
  std::optional<std::mt19937> generator_;
};

}  // namespace qm
