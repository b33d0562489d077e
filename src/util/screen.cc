/*
 * Writes screen-control codes to standard output only when it is a terminal that takes them.
 */
#include "util/screen.h"

#include <unistd.h>

#include <cstdio>

#include "util/terminal_type.h"

namespace qm {

bool standardOutputTakesScreenControls() {
  return ::isatty(STDOUT_FILENO) == 1 && environmentTerminalTakesScreenControls();
}

void clearScreen() {
  if (standardOutputTakesScreenControls()) std::fputs("\033[2J\033[H", stdout);
}

void clearScrollback() {
  if (standardOutputTakesScreenControls()) std::fputs("\033[3J", stdout);
  // Flushed either way, which also pushes out output buffered earlier.
  std::fflush(stdout);
}

}  // namespace qm
