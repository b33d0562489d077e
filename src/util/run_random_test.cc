#include "util/run_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

std::vector<int> drawsAfterSeed(uint32_t seed) {
  seedRunRandom(seed);
  std::vector<int> draws(1000);
  for (int& draw : draws) draw = runRandomDraw();
  return draws;
}

TEST(RunRandom, ASeedFixesTheSequenceAndEveryDrawIsInTheCLibraryRange) {
  const std::vector<int> first = drawsAfterSeed(1234);
  EXPECT_EQ(drawsAfterSeed(1234), first);
  EXPECT_NE(drawsAfterSeed(1235), first);
  bool high = false;
  for (const int draw : first) {
    EXPECT_GE(draw, 0);
    high = high || draw > (1 << 30);
  }
  EXPECT_TRUE(high);  // the top of the range is reached, not only its lower half
}

}  // namespace
}  // namespace qm
