/*
 * Tests clockSeededShuffle through the Clocks value the fixture holds: a test either keeps the
 * system clocks or replaces shuffleNanoseconds with a lambda, which fixes or steps the seed and so
 * the order. The tests check four things: a shuffle is a permutation, one clock value gives one
 * order, high clock bits and a zero seed are treated as the test's comment states, and short lists
 * stay as they are. A last test checks that every order of three items turns up often.
 */
#include "util/clock_seeded_shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace qm {
namespace {

class ClockSeededShuffleTest : public ::testing::Test {
 protected:
  // The system's clocks until a test sets the shuffle's own.
  Clocks clocks = systemClocks();
};

TEST_F(ClockSeededShuffleTest, KeepsEveryItem) {
  std::vector<int> items(50);
  for (int i = 0; i < 50; ++i) items[static_cast<size_t>(i)] = i;
  clockSeededShuffle(items, clocks);
  std::vector<int> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}

TEST_F(ClockSeededShuffleTest, SameClockGivesSameOrder) {
  // A constant clock gives both shuffles the same seed, so their orders must match.
  clocks.shuffleNanoseconds = [] { return uint64_t{123456789}; };
  std::vector<std::string> a = {"a", "b", "c", "d", "e", "f"};
  std::vector<std::string> b = a;
  clockSeededShuffle(a, clocks);
  clockSeededShuffle(b, clocks);
  EXPECT_EQ(a, b);
}

// 0x1'0000'0005 differs from 5 only in bit 32, so equal orders show that bit is dropped;
// 2147483647 is the value the comment calls the modulus.
TEST_F(ClockSeededShuffleTest, SeedIsTheLowBitsAndZeroActsAsOne) {
  // The high bits of the clock are dropped; a seed of 0 (or of the modulus)
  // behaves as 1.
  auto orderFor = [this](uint64_t nanoseconds) {
    clocks.shuffleNanoseconds = [nanoseconds] { return nanoseconds; };
    std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    clockSeededShuffle(items, clocks);
    return items;
  };
  EXPECT_EQ(orderFor(0x1'0000'0005ULL), orderFor(5));
  EXPECT_EQ(orderFor(0), orderFor(1));
  EXPECT_EQ(orderFor(2147483647ULL), orderFor(1));
}

TEST_F(ClockSeededShuffleTest, EmptyAndSingleListsStay) {
  std::vector<int> none;
  clockSeededShuffle(none, clocks);
  EXPECT_TRUE(none.empty());
  std::vector<int> one = {7};
  clockSeededShuffle(one, clocks);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(ClockSeededShuffleTest, EveryOrderOfThreeTurnsUp) {
  uint64_t tick = 1;
  // Each call returns the next multiple of 7919 (7919, 15838, ...), so each of the 600 shuffles
  // gets a different seed.
  clocks.shuffleNanoseconds = [&tick] { return tick++ * 7919; };
  std::map<std::vector<int>, int> seen;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> items = {1, 2, 3};
    clockSeededShuffle(items, clocks);
    ++seen[items];
  }
  EXPECT_EQ(seen.size(), 6u);
  // Over 600 runs an even spread over the 6 orders gives 100 each; each order must appear more
  // than 40 times, and the streamed digits name any order that fell short.
  for (const auto& [order, times] : seen) EXPECT_GT(times, 40) << order[0] << order[1] << order[2];
}

}  // namespace
}  // namespace qm
