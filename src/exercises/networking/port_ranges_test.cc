/*
 * Table tests for the port-range helpers. Each RangeCase gives a port list, a port count, a
 * prefix, the side to print and the exact text expected; the other tests check how formatPortRange
 * joins items and how the two block builders wrap the ranges or write nothing.
 */
#include "exercises/networking/port_ranges.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct RangeCase {
  std::vector<int> ports;
  int count;
  std::string prefix;
  bool listed;
  std::string expected;
};

TEST(CompactPortRanges, RunsOfListedOrUnlistedPorts) {
  const RangeCase cases[] = {
      {{1, 2, 5, 6}, 25, "fa0/", true, "fa0/1-2,fa0/5-6"},
      {{1, 2, 5, 6}, 25, "fa0/", false, "fa0/0,fa0/3-4,fa0/7-24"},
      {{1}, 2, "gi0/0/", true, "gi0/0/1"},
      {{1}, 2, "gi0/0/", false, "gi0/0/0"},
      {{}, 25, "fa0/", false, "fa0/0-24"},
      {{}, 25, "fa0/", true, ""},
      {{6, 5, 2, 1, 2, 5}, 25, "fa0/", true, "fa0/1-2,fa0/5-6"},  // order and duplicates do not matter
      {{1, 2, 30, -1}, 25, "fa0/", true, "fa0/1-2"},             // outside 0..count-1: ignored
      {{1, 2, 30}, 25, "fa0/", false, "fa0/0,fa0/3-24"},
      {{5}, 25, "fa0/", true, "fa0/5"},  // a run of one port has no "-"
      {{5, 6}, 25, "fa0/", true, "fa0/5-6"},
      {{0}, 25, "fa0/", true, "fa0/0"},
      {{0}, 25, "fa0/", false, "fa0/1-24"},
      {{24}, 25, "fa0/", true, "fa0/24"},
      {{0, 1}, 2, "gi0/0/", true, "gi0/0/0-1"},
      {{0, 1}, 2, "gi0/0/", false, ""},
      {{0}, 1, "x/", true, "x/0"},
      {{}, 1, "x/", false, "x/0"},
      {{0, 2, 4}, 5, "", true, "0,2,4"},
      {{}, 0, "fa0/", false, ""},  // no ports at all: never "fa0/-1"
      {{}, -3, "fa0/", false, ""},
      {{0}, 0, "fa0/", true, ""},
  };
  // A failure prints the port list, count and side, because many rows share a prefix and would be
  // hard to tell apart otherwise.
  for (const RangeCase& c : cases)
    EXPECT_EQ(compactPortRanges(c.ports, c.count, c.prefix, c.listed), c.expected)
        << ::testing::PrintToString(c.ports) << " count " << c.count << (c.listed ? " listed" : " unlisted");
}

TEST(FormatPortRange, CommaSeparatedItemsWithoutASecondPrefix) {
  std::string text;
  // next is one past the run, so (3, 1) covers ports 1-2 and (6, 5) only port 5; the second call
  // puts a comma before a full prefix.
  formatPortRange(text, 3, 1, "fa0/");
  EXPECT_EQ(text, "fa0/1-2");
  formatPortRange(text, 6, 5, "fa0/");
  EXPECT_EQ(text, "fa0/1-2,fa0/5");
}

TEST(InterfaceRangeBlock, RangeLineCommandsAndExitOrNothing) {
  IosLines lines = {"first"};
  interfaceRangeBlock(lines, {"switchport mode trunk", "no shutdown"}, "fa0/", 25, {1, 2, 5}, true);
  EXPECT_EQ(lines, (IosLines{"first", "interface range fa0/1-2,fa0/5", "switchport mode trunk", "no shutdown", "exit"}));

  IosLines none;
  interfaceRangeBlock(none, {"shutdown"}, "fa0/", 25, {}, true);
  // Port 30 lies outside 0 to 24, so it counts as absent and the listed side is empty as well.
  interfaceRangeBlock(none, {"shutdown"}, "fa0/", 25, {30}, true);
  EXPECT_TRUE(none.empty());

  IosLines noCommands;
  // With port 1 of 2 used, the unlisted side is gi0/0/0; an empty command list still gives the
  // range line and exit.
  interfaceRangeBlock(noCommands, {}, "gi0/0/", 2, {1}, false);
  EXPECT_EQ(noCommands, (IosLines{"interface range gi0/0/0", "exit"}));
}

TEST(ChannelInterfaceRangeBlock, ListsPortsZeroToTwentyFour) {
  IosLines lines;
  // The fixed count of 25 drops port 25, and {25, 48} leaves nothing to list, so no block is
  // written.
  channelInterfaceRangeBlock(lines, {"shutdown"}, "Fa0/", {24, 25, 1, 2});
  EXPECT_EQ(lines, (IosLines{"interface range Fa0/1-2,Fa0/24", "shutdown", "exit"}));
  IosLines none;
  channelInterfaceRangeBlock(none, {"shutdown"}, "Gi1/0/", {25, 48});
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace qm
