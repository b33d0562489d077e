#include "exercises/linux/exercise_draws.h"

#include <cstdlib>

#include "util/clock_seeded_shuffle.h"

namespace qm {

namespace {
std::function<int()>& testSource() {
  static std::function<int()> source;
  return source;
}
}  // namespace

void seedLinuxExerciseDraws() {
  if (!testSource()) seedRandFromClock();
}

int linuxExerciseDraw() { return testSource() ? testSource()() : std::rand(); }

void setLinuxExerciseDrawsForTests(std::function<int()> source) { testSource() = std::move(source); }

}  // namespace qm
