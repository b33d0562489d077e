#include "questions/right_flags.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qm {
namespace {

std::vector<bool> flagsOf(const RightFlags& flags) {
  std::vector<bool> out;
  for (size_t i = 0; i < flags.size(); ++i) out.push_back(flags[i]);
  return out;
}

// No repeating pattern, so that a bit read from the wrong word shows.
std::vector<bool> mixed(size_t count) {
  std::vector<bool> flags;
  for (size_t i = 0; i < count; ++i) flags.push_back((i * i + 5 * i + count) % 11 < 4);
  return flags;
}

// Around the number of flags kept inside the value, and well beyond it.
TEST(RightFlags, KeepEveryFlagAcrossCopiesAndMoves) {
  for (const size_t count : {0, 1, 63, 64, 65, 128, 129, 1000}) {
    SCOPED_TRACE(count);
    const std::vector<bool> expected = mixed(count);
    RightFlags flags(expected);
    EXPECT_EQ(flagsOf(flags), expected);

    RightFlags copy = flags;
    RightFlags assigned = RightFlags(mixed(count + 70));
    assigned = copy;
    flags = RightFlags{true};
    EXPECT_EQ(flagsOf(flags), std::vector<bool>{true});
    EXPECT_EQ(flagsOf(copy), expected);
    EXPECT_EQ(flagsOf(assigned), expected);

    RightFlags moved = std::move(copy);
    EXPECT_EQ(flagsOf(moved), expected);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): left empty on purpose
    RightFlags movedOver = RightFlags(mixed(200));
    movedOver = std::move(moved);
    EXPECT_EQ(flagsOf(movedOver), expected);
    assigned = assigned;
    EXPECT_EQ(flagsOf(assigned), expected);
  }
}

}  // namespace
}  // namespace qm
