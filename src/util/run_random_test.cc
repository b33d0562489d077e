#include "util/run_random.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qm {
namespace {

std::vector<int> drawsAfterSeed(uint32_t seed) {
  RunRandom random(seed);
  std::vector<int> draws(1000);
  for (int& draw : draws) draw = random.draw();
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

// The draws are the top 31 bits of the seed's Mersenne twister, whichever
// way they are taken: the generated sheets of a seed stay what they were.
TEST(RunRandom, SourceAndDrawShareOneSequenceOfTheSeed) {
  std::mt19937 reference(1700000000);
  RunRandom random(1700000000);
  const DrawSource source = random.source();
  for (int i = 0; i < 100; ++i) {
    const int expected = static_cast<int>(reference() >> 1);
    EXPECT_EQ(i % 2 == 0 ? random.draw() : source(), expected) << i;
  }
}

// Each run's source is its own: drawing from one moves no other.
TEST(RunRandom, EachKeepsItsOwnSequence) {
  RunRandom first(7);
  RunRandom second(7);
  const int firstDraw = first.draw();
  first.draw();
  EXPECT_EQ(second.draw(), firstDraw);
}

// A run's source takes its seed from the run's clocks at its first draw, not
// before: the low 32 bits of the nanoseconds they read then.
TEST(RunRandom, ARunsSourceIsSeededFromItsClocksAtItsFirstDraw) {
  int reads = 0;
  Clocks clocks = systemClocks();
  clocks.shuffleNanoseconds = [&reads] {
    ++reads;
    return uint64_t{0x5'0000'1234};
  };
  RunRandom random(clocks);
  EXPECT_EQ(reads, 0);
  std::vector<int> draws(10);
  for (int& draw : draws) draw = random.draw();
  EXPECT_EQ(reads, 1);
  RunRandom seeded(0x1234);
  for (const int draw : draws) EXPECT_EQ(draw, seeded.draw());
}

}  // namespace
}  // namespace qm
