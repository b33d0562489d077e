#include "util/load_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qm {

namespace {

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

uintptr_t pageUp(uintptr_t address) { return (address + kPage - 1) & ~(kPage - 1); }
uintptr_t pageDown(uintptr_t address) { return address & ~(kPage - 1); }

// Under AddressSanitizer the heap is the sanitizer's, not glibc's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kGlibcHeap = false;
#else
constexpr bool kGlibcHeap = true;
#endif
#else
constexpr bool kGlibcHeap = true;
#endif

}  // namespace

void releaseReadMemory(char* buffer, size_t size, size_t read) {
  const uintptr_t begin = reinterpret_cast<uintptr_t>(buffer);
  const uintptr_t from = pageUp(begin);
  const uintptr_t end = begin + std::min(read, size);
  const uintptr_t to = size - std::min(read, size) <= 2 * kHugePage ? pageDown(end) : end & ~(kHugePage - 1);
  // Private memory given back reads as zeros; a failure changes nothing that
  // matters, since the buffer stays whole and usable either way.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void reserveHeapForLoad(size_t bytes) {
  if (!kGlibcHeap || bytes < 4 * kHugePage) return;
  // glibc gives a block at or above the mapping threshold a mapping of its
  // own, and hands the top of the heap back to the system once it is larger
  // than the trim threshold: blocks just below the largest threshold come
  // from the top, and freeing them leaves that much room there.
  constexpr size_t kThreshold = size_t{32} << 20;
  constexpr size_t kStep = kThreshold - kHugePage;
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kThreshold));
  ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
  std::vector<char*> steps;
  for (size_t room = 0; room < bytes; room += kStep) {
    char* step = static_cast<char*>(std::malloc(kStep));
    if (step == nullptr) break;
    steps.push_back(step);
  }
  if (steps.empty()) return;
  const auto [low, high] = std::minmax_element(steps.begin(), steps.end());
  const uintptr_t from = pageUp(reinterpret_cast<uintptr_t>(*low));
  const uintptr_t to = pageDown(reinterpret_cast<uintptr_t>(*high) + kStep);
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) std::free(*step);
  // Advice only when the steps lay end to end, as they do at the top of the
  // heap, so that it covers nothing else.
  if (to > from && to - from < steps.size() * (kStep + kHugePage))
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace qm
