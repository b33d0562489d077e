// Backspace erases a letter of a written answer whatever the terminal sends
// for it: 127, Ctrl+H, or the erase key the terminal is set to (`stty erase`).
// The real binary in a pseudo-terminal, started by a shell that sets the
// terminal up first.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"

namespace {

using qmtest::StudentAtTerminal;
using qmtest::TempDir;

struct EraseCase {
  std::string name;
  std::string sttyErase;  // empty: the terminal as it comes (erase is 127)
  std::string eraseKey;
};

void PrintTo(const EraseCase& c, std::ostream* out) { *out << c.name; }

class EraseKey : public ::testing::TestWithParam<EraseCase> {};

TEST_P(EraseKey, ErasesTheLastLetter) {
  const EraseCase& c = GetParam();
  TempDir dir;
  dir.write("city.txt", "[Q]Which city?\n[W]Sao Paulo\n");
  std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\"", qmtest::quizmillBinary(), "city.txt",
                                   "--terminal", "--retryOff"};
  if (!c.sttyErase.empty()) argv[2] = "stty erase '" + c.sttyErase + "' && " + argv[2];
  StudentAtTerminal student(argv, StudentAtTerminal::optionsFor(dir));
  student.expect("Ready!");
  student.press(" ", "Which city?");
  student.press("Sao Pxx", "Pxx");
  student.press(c.eraseKey, "\b \b");
  student.press(c.eraseKey, "\b \b");
  student.press("aulo\r", "\n");
  student.press("\r", "Finito");
  EXPECT_NE(student.sinceLastKey().find("Sao Paulo\n\nTotally Right Answer! (100%)"), std::string::npos)
      << student.screen();
  EXPECT_EQ(student.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, EraseKey,
    ::testing::Values(EraseCase{"CtrlHWhereEraseIsCtrlH", "^H", "\x08"},
                      EraseCase{"DeleteWhereEraseIsCtrlH", "^H", "\x7f"},
                      EraseCase{"CtrlHWhereEraseIsDelete", "", "\x08"},
                      // The erase key of old Unix terminals.
                      EraseCase{"HashWhereEraseIsHash", "#", "#"}),
    [](const ::testing::TestParamInfo<EraseCase>& info) { return info.param.name; });

}  // namespace
