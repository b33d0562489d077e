/*
 * Ends the process after flushing both outputs and restoring the terminal, with the status
 * closeStandardOutput returns.
 */
#include "util/process_exit.h"

#include <cstdio>
#include <cstdlib>

#include "util/key_input.h"
#include "util/standard_output.h"

namespace qm {

void endProgram(int status) {
  const int ended = closeStandardOutput(status);
  std::fflush(stderr);
  restoreTerminalModes();
  std::exit(ended);
}

}  // namespace qm
