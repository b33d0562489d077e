// Short time limits on web posts for as long as one test runs (tests play
// silent servers); the program's own limits are back when it ends, however
// the test ended, so no later test waits by a limit it never set.
#pragma once

#include <chrono>

#include "session/form_post.h"

namespace qmtest {

class ShortPostTimeLimits {
 public:
  ShortPostTimeLimits(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    qm::setFormPostTimeLimits({.connect = connect, .total = total});
  }
  ~ShortPostTimeLimits() { qm::setFormPostTimeLimits({}); }
  ShortPostTimeLimits(const ShortPostTimeLimits&) = delete;
  ShortPostTimeLimits& operator=(const ShortPostTimeLimits&) = delete;
};

}  // namespace qmtest
