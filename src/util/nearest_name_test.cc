#include "util/nearest_name.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(NearestName, ATypingSlipFindsItsNameAndOtherWordsNone) {
  const std::vector<std::string> names = {"--password", "--examMode", "--exportToCSV", "--retryOff", "-q"};
  const struct {
    const char* word;
    const char* nearest;
  } cases[] = {
      {"--pasword", "--password"},     // a letter left out
      {"--passwordd", "--password"},   // one added
      {"--exanMode", "--examMode"},    // one changed
      {"--exportToCVS", "--exportToCSV"},  // two swapped
      {"--EXAMMODE", "--examMode"},    // case alone
      {"--retry", ""},                 // too far
      {"--bogusFlag", ""},
      {"-x", ""},                      // a slip in two letters tells nothing
      {"-Q", "-q"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nearestName(c.word, names), c.nearest) << c.word;
  EXPECT_EQ(nearestName("--password", {}), "");
}

}  // namespace
}  // namespace qm
