#include "util/process_exit.h"

#include <cstdio>
#include <cstdlib>

#include "util/key_input.h"
#include "util/standard_output.h"

namespace qm {

namespace {
bool& runFailed() {
  static bool failed = false;
  return failed;
}
}  // namespace

void noteRunFailure() { runFailed() = true; }

int exitStatusFor(int status) {
  if (status != 0) return status;
  return runFailed() ? 1 : 0;
}

void clearRunFailure() { runFailed() = false; }

void endProgram(int status) {
  const int ended = closeStandardOutput(exitStatusFor(status));
  std::fflush(stderr);
  restoreTerminalModes();
  std::exit(ended);
}

}  // namespace qm
