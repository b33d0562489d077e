// Waiting in tests for an event, never for a set time: a deadline, and a
// predicate looked at again and again until it holds or the deadline passes.
// The deadlines are generous: they only bound a test that has already failed.
#pragma once

#include <chrono>
#include <functional>

namespace qmtest {

/// A moment `limit` from when it is made.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit) : end_(std::chrono::steady_clock::now() + limit) {}
  bool passed() const { return std::chrono::steady_clock::now() >= end_; }
  /// What is left of it (zero once it has passed).
  std::chrono::milliseconds left() const;

 private:
  std::chrono::steady_clock::time_point end_;
};

/// Looks at `done` every `pause` until it holds (true) or `limit` has passed
/// (false; `done` is looked at once more then). `done` may block for a while
/// itself (reading what a process wrote, say) with a `pause` of zero.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds pause = std::chrono::milliseconds(20));

}  // namespace qmtest
