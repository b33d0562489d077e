/*
 * Table-driven tests of the argument parser. They cover the token rules of parseArguments, the
 * word positions valueWordPositions reports for --password, and how buildArgumentMap merges an
 * options file under the command line, with its word count. They also cover the on/off and lookup
 * helpers.
 */
#include "config/argument_map.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct ParseCase {
  std::vector<std::string> words;
  ArgumentMap expected;
};

TEST(ParseArguments, TokenRules) {
  // "-12" with nothing pending lands under the empty key, and "--startAt -5" loses its minus
  // because the dash opens a group. A repeated --students with no value keeps the earlier value.
  const ParseCase cases[] = {
      {{"exam.qm", "--examMode"}, {{"exam.qm", ""}, {"--examMode", ""}}},
      {{"--examMode", "exam.qm"}, {{"--examMode", "exam.qm"}}},
      {{"--students", "list.txt"}, {{"--students", "list.txt"}}},
      {{"--examMode", "--retryOff"}, {{"--examMode", ""}, {"--retryOff", ""}}},
      {{"-q10", "exam.qm"}, {{"-q", "10"}, {"exam.qm", ""}}},
      {{"-q", "10"}, {{"-q", "10"}}},
      {{"-q", "exam.qm"}, {{"-q", "exam.qm"}}},
      {{"-q10o4"}, {{"-q", "10"}, {"-o", "4"}}},
      {{"-abc"}, {{"-a", ""}, {"-b", ""}, {"-c", ""}}},
      {{"-abc", "x"}, {{"-a", ""}, {"-b", ""}, {"-c", "x"}}},
      {{"-12"}, {{"", "12"}}},
      {{"--startAt", "-5"}, {{"--startAt", "5"}}},
      {{"--students", "a.txt", "--students", "b.txt"}, {{"--students", "b.txt"}}},
      {{"--students", "a.txt", "--students"}, {{"--students", "a.txt"}}},
      {{"--students", "", "exam.qm"}, {{"--students", "exam.qm"}}},
      {{"-", "--", "--x", "-", "v"}, {{"--x", "v"}}},
      {{"-q5", "exam.qm"}, {{"-q", "5"}, {"exam.qm", ""}}},  // digits end the pending option
  };
  for (const auto& c : cases) {
    ArgumentMap map;
    parseArguments(c.words, map);
    EXPECT_EQ(map, c.expected) << ::testing::PrintToString(c.words);
  }
}

TEST(ValueWordPositions, EveryWordThatGaveTheKeyAValue) {
  // Positions are indices into words; a key filled twice lists both, and a value taken by another
  // key lists none.
  const struct {
    std::vector<std::string> words;
    std::vector<size_t> expected;
  } cases[] = {
      {{"exam.qm", "--password", "secret"}, {2}},
      {{"--password", "early", "exam.qm", "--password", "late"}, {1, 4}},
      {{"--password", "", "--", "secret"}, {3}},  // skipped words never take a value
      {{"--password", "-12"}, {1}},               // digits of a group are a value too
      {{"--password", "-5q", "x"}, {1}},          // "x" is the value of "-q"
      {{"--password"}, {}},
      {{"--password", "--terminal", "x"}, {}},  // "x" is the value of "--terminal"
      {{"secret", "--passwordX", "y"}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(valueWordPositions(c.words, "--password"), c.expected) << ::testing::PrintToString(c.words);
}

// count is the number of command-line words plus the options file's reduced words.
struct BuildCase {
  std::vector<std::string> commandLine;
  std::string optionsFile;
  ArgumentMap expected;
  size_t count;
};

TEST(BuildArgumentMap, MergesTheOptionsFileUnderTheCommandLine) {
  // The file's repeated --students is renamed, giving 3 + 1 = 4. A file of plain words adds no
  // word, so its count is the command line's 1. A value after a file flag, such as list.txt, is
  // dropped.
  const BuildCase cases[] = {
      {{"exam.qm"}, "--retryOff", {{"--retryOff", ""}, {"exam.qm", ""}}, 2},
      {{"--students", "list.txt", "exam.qm"},
       "--students",
       {{"--ignoredArgument", ""}, {"--students", "list.txt"}, {"exam.qm", ""}},
       4},
      {{}, "--students list.txt", {{"--students", ""}}, 1},  // values are dropped
      {{}, "--examMode --retryOff", {{"--examMode--retryOff", ""}}, 1},
      {{"x"}, "plain words only\nand more", {{"x", ""}}, 1},
      {{}, "", {}, 0},
      {{"--examMode"}, "", {{"--examMode", ""}}, 1},
      // A CRLF file behaves like an LF one: the command line still wins.
      {{"--password", "secret", "exam.qm"},
       "--password\r\n--retryOff\r\n",
       {{"--ignoredArgument", ""}, {"--retryOff", ""}, {"--password", "secret"}, {"exam.qm", ""}},
       5},
      {{}, "--a\n\n--b\n", {{"--a", ""}, {"--b", ""}}, 2},
  };
  for (const auto& c : cases) {
    BuiltArguments built = buildArgumentMap(c.commandLine, c.optionsFile);
    EXPECT_EQ(built.map, c.expected) << ::testing::PrintToString(c.optionsFile);
    EXPECT_EQ(built.count, c.count) << ::testing::PrintToString(c.optionsFile);
  }
}

TEST(OptionHelpers, OnMeansPresentAndNotZeroOrFalse) {
  // "no" counts as on; only "0" and "false", in any case, are off.
  ArgumentMap args = {{"--a", ""}, {"--b", "0"}, {"--c", "FaLsE"}, {"--d", "1"}, {"--e", "no"}};
  EXPECT_TRUE(isOptionOn(args, "--a"));
  EXPECT_FALSE(isOptionOn(args, "--b"));
  EXPECT_FALSE(isOptionOn(args, "--c"));
  EXPECT_TRUE(isOptionOn(args, "--d"));
  EXPECT_TRUE(isOptionOn(args, "--e"));
  EXPECT_FALSE(isOptionOn(args, "--missing"));
  EXPECT_EQ(optionValue(args, "--d"), "1");
  EXPECT_EQ(optionValue(args, "--missing"), "");
  EXPECT_FALSE(args.contains("--missing"));  // reading never inserts
}

}  // namespace
}  // namespace qm
