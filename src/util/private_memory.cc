#include "util/private_memory.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace qm {

void makeMemoryPrivate() {
  // The limit as well as the flag: a process that became dumpable again (an
  // exec, a sanitizer's leak check) still leaves no core file.
  const struct rlimit none = {0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace qm
