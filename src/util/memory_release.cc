#include "util/memory_release.h"

#include <sys/mman.h>

#include <cstdint>

namespace qm {

void releaseReadMemory(char* begin, char* end) {
  const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + kReleaseBlock - 1) & ~(kReleaseBlock - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(end) & ~(kReleaseBlock - 1);
  // Private memory given back reads as zeros; nothing is reported, since the
  // buffer stays whole and usable either way.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace qm
