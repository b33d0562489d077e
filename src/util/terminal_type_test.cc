/*
 * Checks terminalTypeTakesScreenControls over a table of TERM values. Types terminfo knows and
 * that can clear take controls; dumb, unknown, empty and null names do not.
 */
#include "util/terminal_type.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(TerminalType, OnlyATypeTerminfoKnowsAndThatClearsTakesScreenControls) {
  const struct {
    const char* term;
    bool takes;
  } cases[] = {
      {"xterm", true},        {"linux", true},   {"screen", true}, {"rxvt-unicode-256color", true},
      {"dumb", false},        {"no-such-terminal-type", false},   {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(terminalTypeTakesScreenControls(c.term), c.takes) << (c.term == nullptr ? "(none)" : c.term);
}

}  // namespace
}  // namespace qm
