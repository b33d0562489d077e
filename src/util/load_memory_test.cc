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

// The pages wholly inside [from, to) of `text` are given back (and read as
// zeros), and the bytes from `to` on are as they were.
void expectGivenBackUpTo(const std::string& text, size_t to) {
  const char* data = text.data();
  for (size_t at = 4096; at + 4096 <= to; at += 4096) {
    ASSERT_FALSE(resident(data + at)) << at;
  }
  EXPECT_EQ(data[to - 4096], '\0');
  EXPECT_EQ(text.find_first_not_of('x', to), std::string::npos);
}

// A buffer read from its start is given back as the reading goes: up to the
// last huge-page boundary passed, and to the last whole page near its end.
TEST(LoadMemory, ReadMemoryGoesAsTheReadingGoes) {
  std::string text(16 * kMiB, 'x');
  char* const data = text.data();
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  const size_t boundary = ((start + 9 * kMiB) & ~(2 * kMiB - 1)) - start;
  ASSERT_GT(boundary, 6 * kMiB);

  releaseReadMemory(data, text.size(), 9 * kMiB);
  expectGivenBackUpTo(text, boundary);
  // Less than a huge page further on, far from the end, gives nothing more.
  releaseReadMemory(data, text.size(), boundary + kMiB);
  expectGivenBackUpTo(text, boundary);

  const size_t nearTheEnd = text.size() - kMiB - 100;
  releaseReadMemory(data, text.size(), nearTheEnd);
  expectGivenBackUpTo(text, ((start + nearTheEnd) & ~uintptr_t{4095}) - start);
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
