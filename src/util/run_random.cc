#include "util/run_random.h"

#include <chrono>

namespace qm {

RunRandom::RunRandom(uint32_t seed) : generator_(std::in_place, seed) {}

int RunRandom::draw() {
  if (!generator_) {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    generator_.emplace(static_cast<uint32_t>(nanoseconds.count()));
  }
  // The top 31 bits of the 32 drawn.
  return static_cast<int>((*generator_)() >> 1);
}

DrawSource RunRandom::source() {
  return [this] { return draw(); };
}

}  // namespace qm
