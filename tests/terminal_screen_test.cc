// The screen shows what a written answer holds: at a width where the answer
// wraps, Backspace over the wrap or at the last column erases the letter it
// removes (read back from tmux, a terminal that draws the program's bytes),
// and after Ctrl+Z and fg the page is drawn again with what was typed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/deadline.h"
#include "support/process.h"
#include "support/report_files.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "support/tmux_run.h"
#include "support/xvfb_display.h"  // programOnPath

namespace {

using qmtest::StudentAtTerminal;
using qmtest::TempDir;

constexpr int kColumns = 40;

struct Edit {
  std::string name;
  std::string typed;   // Backspace as 127
  std::string answer;  // what the answer then holds
};

void PrintTo(const Edit& c, std::ostream* out) { *out << c.name; }

// `answer` as a terminal of kColumns draws it, below the question: its rows,
// each ending at the last letter, with wide letters wrapped whole.
std::string rowsOf(const std::string& answer) {
  std::string rows;
  int column = 0;
  for (size_t at = 0; at < answer.size();) {
    const bool wide = static_cast<unsigned char>(answer[at]) >= 0xE3;  // the CJK letters below
    const size_t length = static_cast<unsigned char>(answer[at]) < 0x80 ? 1 : 3;
    const int cells = wide ? 2 : 1;
    if (column + cells > kColumns) {
      rows += '\n';
      column = 0;
    }
    rows += answer.substr(at, length);
    column += cells;
    at += length;
  }
  return rows;
}

class AnswerAtANarrowTerminal : public ::testing::TestWithParam<Edit> {};

TEST_P(AnswerAtANarrowTerminal, TheScreenShowsWhatTheAnswerHolds) {
  if (!qmtest::programOnPath("tmux")) GTEST_SKIP() << "tmux is not installed (scripts/packages.txt lists it)";
  const Edit& c = GetParam();
  TempDir dir;
  dir.write("exam.txt", "[Q]Where?\n[W]" + c.answer + "\n");
  qmtest::TmuxRun run(dir, qmtest::quizmillCommand({"exam.txt", "--terminal", "--retryOff", "--writeReport"}),
                      kColumns, 20);
  ASSERT_TRUE(run.started());
  // The opening lines take more than 20 rows: a screenful at a time.
  ASSERT_TRUE(run.readOn("Ready!")) << run.screen();
  run.type(" ");
  ASSERT_TRUE(run.waitForScreen("Where?")) << run.screen();
  run.type(c.typed);
  // The rows under the question, and nothing after them.
  const std::string shown = "Where?\n\n" + rowsOf(c.answer) + "\n\n";
  EXPECT_TRUE(run.waitForScreen(shown)) << "expected:\n" << shown << "screen:\n" << run.screen();
  run.type("\r\r");
  // The run ends there, and its session with it: the report tells.
  EXPECT_TRUE(qmtest::waitUntil(
      [&] { return qmtest::finalReport(dir.path()).find("Totally Right Answer! (100%)") != std::string::npos; },
      std::chrono::seconds(30)))
      << qmtest::finalReport(dir.path());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, AnswerAtANarrowTerminal,
    ::testing::Values(
        Edit{"BackspaceOverTheWrap",
             "Cidade maravilhosa do Rio de Janeiro, Brasul" + std::string(10, '\x7f') + "ro, Brasil",
             "Cidade maravilhosa do Rio de Janeiro, Brasil"},
        Edit{"BackspaceAtTheLastColumn", std::string(37, 'a') + "CDX\x7f" "D", std::string(37, 'a') + "CDD"},
        Edit{"BackspaceAtTheLastColumnThenAcrossTheWrap", std::string(39, 'a') + "XYZ\x7f\x7f\x7f" "BC",
             std::string(39, 'a') + "BC"},
        // A wide letter that does not fit in the last column begins the next
        // row; once it is erased, the next letter goes in that column.
        Edit{"WideLetterThatWrapped", std::string(39, 'a') + "\u65e5\x7f" "x", std::string(39, 'a') + "x"},
        Edit{"WideLettersAcrossTheWrap", std::string(37, 'a') + "\u65e5\u672c\u65e5\x7f\x7f" "b",
             std::string(37, 'a') + "\u65e5b"}),
    [](const ::testing::TestParamInfo<Edit>& info) { return info.param.name; });

// Ctrl+Z during a written answer, then fg under an interactive shell: the
// page is drawn again, the question and the letters typed so far, and the
// answer goes on from there.
TEST(AnswerAfterCtrlZ, FgDrawsThePageAgain) {
  if (!qmtest::programOnPath("bash")) GTEST_SKIP() << "bash is not installed";
  TempDir dir;
  dir.write("exam.txt", "[Q]Type pwd please\n[W]pwd\n");
  qmtest::PtyProcess pty({"/usr/bin/env", "bash", "--norc", "--noprofile", "--noediting", "-i"},
                         StudentAtTerminal::shellOptionsFor(dir));
  std::optional<size_t> at = qmtest::startFromShell(pty, "exam.txt --terminal --retryOff", "Type pwd please");
  ASSERT_TRUE(at) << pty.output();
  pty.send("pw");
  at = pty.waitFor("pw", *at);
  ASSERT_TRUE(at) << pty.output();
  at = qmtest::suspendToShell(pty, *at);
  ASSERT_TRUE(at) << pty.output();
  pty.send("fg\r");
  at = pty.waitFor("\033[2J\033[HType pwd please\r\n\r\npw", *at);
  ASSERT_TRUE(at) << qmtest::screenText(pty.output());
  ASSERT_TRUE(pty.waitForCanonical(false));
  pty.send("d\r\r");
  at = pty.waitFor("Finito", *at);
  ASSERT_TRUE(at) << qmtest::screenText(pty.output());
  EXPECT_NE(qmtest::screenText(pty.output()).find("pwd\n\nTotally Right Answer! (100%)"), std::string::npos)
      << qmtest::screenText(pty.output());
  ASSERT_TRUE(pty.waitFor("$ ", *at));
  pty.send("exit\r");
  EXPECT_EQ(pty.wait(), 0);
}

}  // namespace
