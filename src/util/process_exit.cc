#include "util/process_exit.h"

#include <cstdio>
#include <cstdlib>

#include "util/key_input.h"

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
  std::fflush(stdout);
  std::fflush(stderr);
  restoreTerminalModes();
  std::exit(exitStatusFor(status));
}

}  // namespace qm
