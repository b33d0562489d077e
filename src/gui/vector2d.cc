/*
 * Implements Vector2D's accessors, a length truncated to an int, and normalize, which divides by
 * that truncated length and so shares its rounding and its range guard.
 */
#include "gui/vector2d.h"

#include <cmath>
#include <limits>

namespace qm {

float Vector2D::getX() const { return x; }
float Vector2D::getY() const { return y; }
void Vector2D::setX(float value) { x = value; }
void Vector2D::setY(float value) { y = value; }

int Vector2D::length() const {
  const double exact = std::hypot(static_cast<double>(x), static_cast<double>(y));
  // NaN and huge values must not reach the integer conversion.
  if (!(exact < static_cast<double>(std::numeric_limits<int>::max()))) return exact > 0 ? std::numeric_limits<int>::max() : 0;
  return static_cast<int>(exact);
}

void Vector2D::normalize() {
  const int whole = length();
  // A length under 1, such as 0.5 for (0.3, 0.4), truncates to 0, so the vector stays unchanged
  // instead of being divided by zero.
  if (whole <= 0) return;
  const float factor = 1.0f / static_cast<float>(whole);
  x *= factor;
  y *= factor;
}

}  // namespace qm
