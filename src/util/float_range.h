// Doubles brought into the float range, for sums that are kept as floats
// (question points, the exam grade).
#pragma once

#include <cfloat>

namespace qm {

/// `value` as a float; a value beyond the largest finite float, on either
/// side, becomes that float, so the result is finite for every finite or
/// infinite input (NaN stays NaN).
inline float clampToFloat(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace qm
