/*
 * Tests the text side of TerminalView without a terminal. withoutControlSequences is checked over
 * sample strings, and writeEcho through a pipe set as echoOut, both with and without echo
 * controls.
 */
#include "util/terminal_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "util/terminal_charset.h"

namespace qm {
namespace {

TEST(TerminalView, ControlSequencesAreDroppedWhereTheyReachNoTerminal) {
  const struct {
    const char* name;
    std::string text, plain;
  } cases[] = {
      {"a clear", "\033[2J\033[H\033[3JQ?\n", "Q?\n"},
      {"colour", "1. Rome \033[31mWrong!\033[0m\n", "1. Rome Wrong!\n"},
      {"cursor moves", "\r\033[2A\033[12C\033[K", "\r"},
      {"cut short", "a\033[1", "a"},
      {"other controls stay", "a\b \b\tb\033x", "a\b \b\tb\033x"},
  };
  for (const auto& c : cases) EXPECT_EQ(withoutControlSequences(c.text), c.plain) << c.name;
}

// The echo goes to the keys' terminal where standard output goes elsewhere,
// with its cursor moves where that terminal takes them.
TEST(TerminalView, TheEchoGoesWhereTheKeysAreTyped) {
  forgetTheKeysSet();
  for (bool controls : {true, false}) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    TerminalView view;
    view.echoOut = ends[1];
    view.echoControls = controls;
    writeEcho(view, "ab\033[1A\b \b");
    ::close(ends[1]);
    char read[64] = {};
    const ssize_t n = ::read(ends[0], read, sizeof read);
    ::close(ends[0]);
    // Without echoControls the cursor move ESC [ 1 A is dropped, while the backspaces and space
    // stay.
    EXPECT_EQ(std::string(read, n > 0 ? static_cast<size_t>(n) : 0), controls ? "ab\033[1A\b \b" : "ab\b \b");
  }
}

}  // namespace
}  // namespace qm
