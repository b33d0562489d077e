#include "util/load_memory.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qm {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// Whether the page that holds `address` is in memory.
bool resident(const char* address) {
  const uintptr_t page = reinterpret_cast<uintptr_t>(address) & ~uintptr_t{4095};
  unsigned char state = 0;
  EXPECT_EQ(::mincore(reinterpret_cast<void*>(page), 4096, &state), 0);
  return (state & 1) != 0;
}

// A buffer read from its start, given back as the reading goes: the pages up
// to the last huge-page boundary go, the rest keeps its bytes.
TEST(LoadMemory, ReadMemoryGoesUpToTheLastHugePageBoundary) {
  std::string text(16 * kMiB, 'x');
  char* const data = text.data();
  const uintptr_t boundary = (reinterpret_cast<uintptr_t>(data) + 9 * kMiB) & ~(2 * kMiB - 1);
  const size_t kept = boundary - reinterpret_cast<uintptr_t>(data);
  ASSERT_GT(kept, 6 * kMiB);

  releaseReadMemory(data, data + 9 * kMiB);
  for (size_t at = 4096; at + 4096 <= kept; at += 4096) {
    ASSERT_FALSE(resident(data + at)) << at;
  }
  EXPECT_EQ(data[kept - 4096], '\0');
  EXPECT_EQ(text.find_first_not_of('x', kept), std::string::npos);

  // Less than a huge page past the first boundary gives nothing more back.
  releaseReadMemory(data, data + kept + kMiB);
  EXPECT_EQ(text.find_first_not_of('x', kept), std::string::npos);
}

TEST(LoadMemory, TheHeapKeepsTheRoomItMade) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's heap is its own";
#endif
  reserveHeapForLoad(64 * kMiB);
  EXPECT_GE(mallinfo2().fordblks, 64 * kMiB);
  // Small blocks are served from that room, as from any heap.
  std::vector<void*> blocks;
  const size_t arena = mallinfo2().arena;
  for (size_t i = 0; i < 100000; ++i) blocks.push_back(std::malloc(48 + i % 300));
  EXPECT_EQ(mallinfo2().arena, arena);
  for (void* block : blocks) std::free(block);
  EXPECT_GE(mallinfo2().fordblks, 64 * kMiB);
}

}  // namespace
}  // namespace qm
