#include "util/process_exit.h"

#include <cstdio>
#include <cstdlib>

#include "util/key_input.h"

namespace qm {

void endProgram(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  restoreTerminalModes();
  std::exit(status);
}

}  // namespace qm
