/*
 * Tests Vector2D with table-driven cases: length truncates the Euclidean length and caps overflow
 * at int's maximum, normalize divides by that whole length and skips lengths of 0, and a subclass
 * overriding getX is reached through a base reference.
 */
#include "gui/vector2d.h"

#include <gtest/gtest.h>

#include <limits>

namespace qm {
namespace {

TEST(Vector2DTest, LengthIsTheWholePartOfTheEuclideanLength) {
  const struct {
    float x, y;
    int length;
  } cases[] = {
      {0, 0, 0}, {3, 4, 5}, {-6, 8, 10}, {0.5f, 0.5f, 0}, {1, 1, 1}, {2, 2, 2}, {0, -7.9f, 7},
      {3e38f, 3e38f, std::numeric_limits<int>::max()},
  };
  // (0, -7.9) gives 7, so the length is truncated, not rounded; 3e38 on both axes exceeds int's
  // range and yields its maximum.
  for (const auto& c : cases) {
    EXPECT_EQ(Vector2D(c.x, c.y).length(), c.length) << c.x << ", " << c.y;
  }
}

TEST(Vector2DTest, NormalizeDividesByTheLengthAndLeavesShortVectorsAlone) {
  const struct {
    float x, y, expectedX, expectedY;
  } cases[] = {
      {0, 0, 0, 0},          // the zero vector stays as it is
      {0.3f, 0.4f, 0.3f, 0.4f},  // shorter than 1: whole length 0
      {3, 4, 0.6f, 0.8f},
      {-10, 0, -1, 0},
  };
  for (const auto& c : cases) {
    Vector2D v(c.x, c.y);
    v.normalize();
    EXPECT_FLOAT_EQ(v.getX(), c.expectedX);
    EXPECT_FLOAT_EQ(v.getY(), c.expectedY);
  }
}

TEST(Vector2DTest, CallersGoThroughTheVirtualAccessors) {
  struct Doubled : Vector2D {
    float getX() const override { return 2 * x; }
  };
  Doubled d;
  d.setX(4);
  d.setY(5);
  const Vector2D& base = d;
  EXPECT_FLOAT_EQ(base.getX(), 8);
  EXPECT_FLOAT_EQ(base.getY(), 5);
}

}  // namespace
}  // namespace qm
