// A two-dimensional float vector: mouse positions, canvas points.
//
// Plain value type; callers go through the virtual accessors so that a screen
// may substitute its own kind of position. Any thread, no shared state.
#pragma once

namespace qm {

class Vector2D {
 public:
  Vector2D() = default;
  Vector2D(float x, float y) : x(x), y(y) {}
  Vector2D(const Vector2D&) = default;
  Vector2D& operator=(const Vector2D&) = default;
  virtual ~Vector2D() = default;

  virtual float getX() const;
  virtual float getY() const;
  virtual void setX(float value);
  virtual void setY(float value);
  /// The Euclidean length, cut to a whole number (never negative).
  virtual int length() const;
  /// Divides both coordinates by length(); a vector whose whole-number length
  /// is 0 (shorter than 1, the zero vector included) is left as it is.
  virtual void normalize();

  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace qm
