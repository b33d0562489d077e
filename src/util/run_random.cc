/*
 * Wraps a Mersenne twister that is built at once from a seed, or at the first draw from the
 * clocks.
 */
#include "util/run_random.h"

#include <utility>

namespace qm {

RunRandom::RunRandom(Clocks clocks) : clocks_(std::move(clocks)) {}

RunRandom::RunRandom(uint32_t seed) : generator_(std::in_place, seed) {}

int RunRandom::draw() {
  if (!generator_) generator_.emplace(static_cast<uint32_t>(clocks_.shuffleNanoseconds()));
  // The top 31 bits of the 32 drawn.
  return static_cast<int>((*generator_)() >> 1);
}

DrawSource RunRandom::source() {
  return [this] { return draw(); };
}

}  // namespace qm
