/*
 * Checks clampToFloat on doubles inside, at and beyond the float range, on both infinities, and on
 * NaN.
 */
#include "util/float_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qm {
namespace {

TEST(FloatRange, ValuesBeyondTheFloatRangeBecomeTheLargestFloat) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    float expected;
  } cases[] = {
      {0, 0},
      {-10, -10},
      {3e38, 3e38f},
      {FLT_MAX, FLT_MAX},
      {-FLT_MAX, -FLT_MAX},
      {6e38, FLT_MAX},
      {100 - 6e38, -FLT_MAX},
      {1e300, FLT_MAX},
      {-1e300, -FLT_MAX},
      {inf, FLT_MAX},
      {-inf, -FLT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(clampToFloat(c.value), c.expected) << c.value;
  // NaN compares unequal to everything, so it is checked with isnan.
  EXPECT_TRUE(std::isnan(clampToFloat(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace qm
