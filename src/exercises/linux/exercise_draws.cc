/*
 * Sends each Linux-exercise draw to the function a test installed, or to runRandomDraw when none
 * is set.
 */
#include "exercises/linux/exercise_draws.h"

#include "util/run_random.h"

namespace qm {

namespace {
std::function<int()>& testSource() {
  static std::function<int()> source;
  return source;
}
}  // namespace

int linuxExerciseDraw() { return testSource() ? testSource()() : runRandomDraw(); }

void setLinuxExerciseDrawsForTests(std::function<int()> source) { testSource() = std::move(source); }

}  // namespace qm
