// Keys pressed in real terminal emulators under Xvfb, so the program gets
// exactly what those terminals send: xterm set up for Latin-1, a paste in
// xterm (with its paste marks), rxvt-unicode's shifted keys, and Backspace in
// xterm at 40 columns, where the screen must show what the answer holds.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "support/deadline.h"
#include "support/process.h"
#include "support/report_files.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "support/terminal_locales.h"
#include "support/x_terminal.h"

namespace {

using qmtest::RunOptions;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;
using qmtest::XTerminal;

const std::string kRightAnswer = "Totally Right Answer! (100%)";

RunOptions utf8Options(const TempDir& dir) {
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.environment["LC_ALL"] = "C.UTF-8";
  return options;
}

std::vector<std::string> runOf(const std::string& exam) {
  return qmtest::quizmillCommand({exam, "--terminal", "--retryOff", "--writeReport"});
}

// Waits for the final report to hold `text`.
void expectReported(const TempDir& dir, const std::string& text) {
  EXPECT_TRUE(qmtest::waitUntil([&] { return qmtest::finalReport(dir.path()).find(text) != std::string::npos; },
                                std::chrono::seconds(60)))
      << qmtest::finalReport(dir.path());
}

TEST(XTerminalKeys, XtermInALatin1LocaleTypesAccentedLetters) {
  const std::string locales = qmtest::latin1LocaleFolder();
  if (locales.empty()) GTEST_SKIP() << "no Latin-1 locale can be made here";
  TempDir dir;
  dir.write("city.txt", "[Q]Which city?\n[W]S\u00e3o Paulo\n");
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.environment["LOCPATH"] = locales;
  options.environment["LC_ALL"] = qmtest::kLatin1Locale;
  XTerminal xterm(XTerminal::Kind::kXterm, runOf("city.txt"), options);
  if (!xterm.missing().empty()) GTEST_SKIP() << xterm.missing();
  ASSERT_TRUE(xterm.waitForKeys());
  xterm.type(" S\u00e3o Paulo");
  xterm.keys({"Return", "Return"});
  expectReported(dir, "S\u00e3o Paulo\n" + kRightAnswer);
}

TEST(XTerminalKeys, APasteInXtermStaysInItsAnswer) {
  if (!qmtest::programOnPath("xclip")) GTEST_SKIP() << "xclip is not installed (scripts/packages.txt lists it)";
  TempDir dir;
  dir.write("commands.txt", "[Q]List, then go to /tmp\n[W]ls -la\ncd /tmp\n");
  XTerminal xterm(XTerminal::Kind::kXterm, runOf("commands.txt"), utf8Options(dir));
  if (!xterm.missing().empty()) GTEST_SKIP() << xterm.missing();
  ASSERT_TRUE(xterm.waitForKeys());
  // Lines with Windows line ends and a blank line between them, as copied
  // from another program.
  RunOptions clip;
  clip.environment["DISPLAY"] = xterm.display().name();
  clip.standardInput = "ls -la\r\n\r\ncd /tmp\r\n\r\n";
  // xclip stays behind to hand the text over, with no output of ours open.
  ASSERT_EQ(qmtest::runCommand({"/bin/sh", "-c", "xclip -selection primary -i >/dev/null 2>&1"}, clip).exitStatus, 0);
  xterm.type(" ");
  xterm.pastePrimary();
  xterm.keys({"Return"});
  expectReported(dir, "ls -la\ncd /tmp\n" + kRightAnswer);
}

TEST(XTerminalKeys, RxvtUnicodeShiftedKeysDoNothingInAnAnswer) {
  TempDir dir;
  dir.write("city.txt", "[Q]Which city?\n[W]S\u00e3o Paulo\n");
  XTerminal rxvt(XTerminal::Kind::kRxvtUnicode, runOf("city.txt"), utf8Options(dir));
  if (!rxvt.missing().empty()) GTEST_SKIP() << rxvt.missing();
  ASSERT_TRUE(rxvt.waitForKeys());
  rxvt.type(" S\u00e3o Pau");
  rxvt.keys({"shift+Delete", "shift+Home", "shift+End", "shift+F11", "shift+F12"});
  rxvt.type("lo");
  rxvt.keys({"Return", "Return"});
  expectReported(dir, "S\u00e3o Paulo\n" + kRightAnswer);
}

struct NarrowEdit {
  std::string name;
  std::string typed;
  int backspaces;
  std::string then;
  std::string answer;
};

void PrintTo(const NarrowEdit& c, std::ostream* out) { *out << c.name; }

class XtermAtFortyColumns : public ::testing::TestWithParam<NarrowEdit> {};

TEST_P(XtermAtFortyColumns, TheScreenShowsWhatTheAnswerHolds) {
  const NarrowEdit& c = GetParam();
  TempDir dir;
  dir.write("where.txt", "[Q]Where?\n[W]" + c.answer + "\n");
  XTerminal xterm(XTerminal::Kind::kXterm, runOf("where.txt"), utf8Options(dir), 40, 12);
  if (!xterm.missing().empty()) GTEST_SKIP() << xterm.missing();
  ASSERT_TRUE(xterm.waitForKeys());
  // The opening lines take more than 12 rows: a screenful at a time.
  ASSERT_TRUE(xterm.readOn("Ready!"));
  xterm.type(" " + c.typed);
  xterm.keys(std::vector<std::string>(static_cast<size_t>(c.backspaces), "BackSpace"));
  xterm.type(c.then);
  const std::string rows = "Where?\n\n" + c.answer.substr(0, 40) + "\n" + c.answer.substr(40) + "\n\n";
  std::string shown;
  EXPECT_TRUE(qmtest::waitUntil(
      [&] {
        shown = xterm.screen();
        return shown.find(rows) != std::string::npos;
      },
      std::chrono::seconds(60)))
      << "expected:\n" << rows << "screen:\n" << shown;
  xterm.keys({"Return", "Return"});
  expectReported(dir, kRightAnswer);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, XtermAtFortyColumns,
    ::testing::Values(NarrowEdit{"BackspaceOverTheWrap", "Cidade maravilhosa do Rio de Janeiro, Brasul", 10,
                                 "ro, Brasil", "Cidade maravilhosa do Rio de Janeiro, Brasil"},
                      NarrowEdit{"BackspaceAtTheLastColumn", std::string(37, 'a') + "CDX", 1, "Dx",
                                 std::string(37, 'a') + "CDDx"}),
    [](const ::testing::TestParamInfo<NarrowEdit>& info) { return info.param.name; });

}  // namespace
