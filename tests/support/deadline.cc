/*
 * Deadline fixes an end point on the steady clock, and waitUntil polls a predicate against one
 * until it holds or time runs out.
 */
#include "support/deadline.h"

#include <algorithm>
#include <thread>

namespace qmtest {

std::chrono::milliseconds Deadline::left() const {
  // Rounding up means a remainder of 0.4 ms reads as 1 ms rather than zero.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
  return left > std::chrono::milliseconds(0) ? left : std::chrono::milliseconds(0);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds pause) {
  const Deadline deadline(limit);
  while (!deadline.passed()) {
    if (done()) return true;
    // Sleeping at most what is left keeps the final check near the deadline.
    if (pause > std::chrono::milliseconds(0)) std::this_thread::sleep_for(std::min(pause, deadline.left()));
  }
  return done();
}

}  // namespace qmtest
