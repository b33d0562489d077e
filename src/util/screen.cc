#include "util/screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace qm {

int terminalColumns() {
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

void clearScreen() { std::fputs("\033[2J\033[H", stdout); }

void clearScrollback() {
  std::fputs("\033[3J", stdout);
  std::fflush(stdout);
}

}  // namespace qm
