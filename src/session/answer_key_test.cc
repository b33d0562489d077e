/*
 * Checks both indent pairs on a key with an empty expected line in the middle, a key that begins
 * with one, and an empty key.
 */
#include "session/answer_key.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(AnswerKeyTest, EachPlaceWithItsIndents) {
  const WrittenLines lines = {{"ls -l", "ls -la"}, {}, {"dir"}};
  EXPECT_EQ(formatAnswerKey(lines, kVerdictKeyIndents), " -> ls -l\n    ls -la\n -> dir\n");
  EXPECT_EQ(formatAnswerKey(lines, kCardKeyIndents), "-> ls -l\n   ls -la\n-> dir\n");
  EXPECT_EQ(formatAnswerKey({{}, {"pwd"}}, kCardKeyIndents), "-> pwd\n");
  EXPECT_EQ(formatAnswerKey({}, kVerdictKeyIndents), "");
}

}  // namespace
}  // namespace qm
