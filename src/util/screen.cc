#include "util/screen.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>

#include "util/process_exit.h"

namespace qm {

void clearScreen() { std::fputs("\033[2J\033[H", stdout); }

void clearScrollback() {
  std::fputs("\033[3J", stdout);
  std::fflush(stdout);
  struct utsname identity {};
  if (uname(&identity) != 0) {
    std::perror("uname");
    endProgram(1);
  }
}

}  // namespace qm
