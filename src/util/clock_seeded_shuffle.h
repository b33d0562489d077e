// The program's one shuffle: questions, options, the class list and the CSV
// option columns are put in random order with it.
//
// Each call draws a fresh seed from the clocks it is handed (their
// shuffleNanoseconds: nanoseconds since the epoch, low 32 bits) for the
// minimal standard generator (x := 16807 x mod 2147483647, a seed of 0
// becoming 1) and shuffles uniformly (Fisher-Yates),
// so that two runs started within one second, one after the other or in a
// whole lab at once, shuffle apart. The program's other draws come from the
// run's random source (run_random.h). Tests fix the seed through the clocks
// they hand in. Main thread only.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "util/clock.h"

namespace qm {

/// The seed of the next shuffle: the nanoseconds since the epoch that
/// `clocks` read now, cut to their low 32 bits.
uint32_t nextShuffleSeed(const Clocks& clocks);

template <typename T>
void clockSeededShuffle(std::vector<T>& items, const Clocks& clocks) {
  // minstd_rand0 reduces the seed modulo 2147483647 and turns 0 into 1.
  std::minstd_rand0 generator(nextShuffleSeed(clocks));
  for (size_t i = items.size(); i > 1; --i) {
    std::uniform_int_distribution<size_t> pick(0, i - 1);
    using std::swap;
    swap(items[i - 1], items[pick(generator)]);
  }
}

}  // namespace qm
