#include "util/run_random.h"

#include <chrono>
#include <optional>
#include <random>

namespace qm {

namespace {
std::optional<std::mt19937>& source() {
  static std::optional<std::mt19937> generator;
  return generator;
}
}  // namespace

int runRandomDraw() {
  std::optional<std::mt19937>& generator = source();
  if (!generator) {
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    generator.emplace(static_cast<uint32_t>(nanoseconds.count()));
  }
  // The top 31 bits of the 32 drawn.
  return static_cast<int>((*generator)() >> 1);
}

void seedRunRandom(uint32_t seed) { source().emplace(seed); }

}  // namespace qm
