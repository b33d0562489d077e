// An exam forced by the file's [CONFIG] block, run by a student who asks for
// mental mode (on the command line or in the options file): the real binary in
// a pseudo-terminal. The exam runs as one forced on the command line does: no
// mental mode, written answers checked, and no answer shown on the screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::StudentAtTerminal;
using qmtest::TempDir;

const std::string kForcedExam =
    "[CONFIG]examMode=1[/CONFIG]\n"
    "[Q]Magic word?\n[W]abracadabra\n\n"
    "[Q]Say hi\n[1]hello\n";

std::string onlyReport(const TempDir& dir) {
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".report") && name.find(".temp.") == std::string::npos) {
      EXPECT_TRUE(found.empty()) << name;
      found = entry.path().string();
    }
  }
  return found.empty() ? found : qm::readFileToString(found);
}

// Runs the exam to its end, answering both questions wrong; `typedFirst`
// goes into the terminal as the first question is awaited.
void runForcedExam(const TempDir& dir, const std::vector<std::string>& more, const std::string& typedFirst = "") {
  std::vector<std::string> args = {"exam.txt", "--terminal", "--shuffleQuestionsOff"};
  args.insert(args.end(), more.begin(), more.end());
  StudentAtTerminal student(dir, args);
  student.expect("Ready!");
  const std::string banner = student.screen();
  ASSERT_NE(banner.find("Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); "
                        "(Forced)\nMental Mode: Off (with points);\nWrite Report: On;\n"
                        "Retry Mode: On (retries unanswered questions until all are answered);\n"),
            std::string::npos)
      << banner;

  if (!typedFirst.empty()) student.pty().send(typedFirst);
  // The written answer is typed and checked, not turned into a flash card.
  student.press(" ", "Magic word?");
  student.press("xyz\r", "xyz");
  student.press("\r", "1/2 done (0/2 right) in ");
  EXPECT_NE(student.sinceLastKey().find("Wrong Answer!!!\n"), std::string::npos) << student.sinceLastKey();
  student.press(" ", "Say hi");
  student.press("2", "2/2 done (0/2 right, 1 skipped) in ");
  student.expect("Finito");
  EXPECT_EQ(student.exitStatus(), 0);

  // Neither answer reached the student's screen; the report has both.
  const std::string screen = student.screen();
  EXPECT_EQ(screen.find("abracadabra"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("hello"), std::string::npos) << screen;
  const std::string report = onlyReport(dir);
  EXPECT_NE(report.find("The correct answer was:\n\n -> abracadabra"), std::string::npos) << report;
  EXPECT_NE(report.find("hello"), std::string::npos) << report;
}

TEST(ForcedExamMode, MentalModeAskedForIsOff) {
  const struct {
    std::string name;
    std::vector<std::string> args;
    std::string optionsFile;
  } cases[] = {
      {"--mentalMode on the command line", {"--mentalMode"}, ""},
      {"--mentalMode in .QMargs.cfg", {}, "--mentalMode\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("exam.txt", kForcedExam);
    if (!c.optionsFile.empty()) dir.write(".QMargs.cfg", c.optionsFile);
    runForcedExam(dir, c.args);
  }
}

// The terminal turns them into SIGINT and SIGQUIT; the program starts with
// their default actions, as a shell starts it.
TEST(ForcedExamMode, CtrlCAndCtrlBackslashDoNothing) {
  for (const char* keys : {"\x03", "\x1c", "\x03\x1c\x03"}) {
    SCOPED_TRACE(keys);
    TempDir dir;
    dir.write("exam.txt", kForcedExam);
    runForcedExam(dir, {}, keys);
  }
}

}  // namespace
