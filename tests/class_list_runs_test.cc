// Whether a run has a class list, seen from the outside: the real binary in a
// pseudo-terminal, with the list named on the command line, by the options
// file, by the question file's block, or by none of them. Every part of the
// run that changes with a class list agrees: the opening lines, the names,
// the expected answer and the information kept off the screen, the
// hi-scores, and the reports (written only when asked for).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::StudentAtTerminal;
using qmtest::TempDir;
using qmtest::withArgs;

const std::vector<std::string> kClassInOrder = {"--terminal", "--retryOff", "--shuffleQuestionsOff",
                                           "--shuffleOptionsOff"};
const std::string kQuestion = "[Q]Type pwd\n[I]It prints the working folder.\n[W]pwd\n";

TEST(ClassListRuns, EveryPartOfTheRunAgreesOnWhetherThereIsOne) {
  const struct {
    const char* name;
    std::string block;
    std::vector<std::string> args;
    std::string optionsFile;
    /// The list in use, as the opening lines name it; empty for none.
    std::string list;
    /// The student whose name heads the question.
    std::string student;
  } cases[] = {
      {"none", "", {}, "", "", ""},
      {"the option", "", {"--students", "class.txt"}, "", "class.txt", "Ana"},
      // The block's entry is not an option: it neither loads a list nor
      // hides what a run without one shows.
      {"the file's block alone", "[CONFIG]--students=class.txt;[/CONFIG]", {}, "", "", ""},
      {"the option and the block", "[CONFIG]--students=other.txt;[/CONFIG]", {"--students", "class.txt"}, "",
       "class.txt", "Ana"},
      // The options file gives a flag without its value.
      {"the options file and the block", "[CONFIG]--students=class.txt;[/CONFIG]", {}, "--students\n", "", ""},
      {"a list that cannot be read", "", {"--students", "missing.txt"}, "", "missing.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("exam.txt", c.block + kQuestion);
    dir.write("class.txt", "Ana\n");
    dir.write("other.txt", "Rui\n");
    if (!c.optionsFile.empty()) dir.write(".QMargs.cfg", c.optionsFile);
    const bool inUse = !c.list.empty();

    StudentAtTerminal student(dir, withArgs(withArgs({"exam.txt"}, c.args), kClassInOrder));
    student.expect("Ready!");
    const std::string opening = student.screen();
    EXPECT_NE(opening.find(inUse ? "Students List: On (\"" + c.list + "\");\n" : "Students List: Off;\n"),
              std::string::npos)
        << opening;
    student.press(" ", "Type pwd");
    EXPECT_NE(student.sinceLastKey().find(c.student + (c.student.empty() ? "" : ":\n") + "Type pwd\n"),
              std::string::npos)
        << student.sinceLastKey();
    if (c.student.empty()) {
      EXPECT_EQ(student.sinceLastKey().find(":\nType pwd"), std::string::npos);
    }
    student.press("ls\r", "\n");
    student.press("\r", "Finito");
    const std::string end = student.sinceLastKey();
    EXPECT_NE(end.find("Wrong Answer!!!"), std::string::npos) << end;
    // With a class list the next student must not read the answer.
    EXPECT_EQ(end.find("The correct answer was:") != std::string::npos, !inUse) << end;
    EXPECT_EQ(end.find("Info: \nIt prints the working folder.\n") != std::string::npos, !inUse) << end;
    EXPECT_EQ(end.find("Hi-Scores (Right/Done):\n") != std::string::npos, inUse) << end;
    EXPECT_EQ(end.find("Rui"), std::string::npos) << end;
    EXPECT_EQ(student.exitStatus(), 0);

    // A class list asks for no report of its own.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find("report"), std::string::npos) << entry.path();
  }
}

// The class list is a file the run reads: an export never takes its place.
TEST(ClassListRuns, AnExportIsNeverWrittenOverTheClassList) {
  TempDir dir;
  dir.write("exam.txt", kQuestion);
  dir.write("class.txt", "Ana\n");
  const auto result = qmtest::runQuizmill({"exam.txt", "--students", "class.txt", "--exportToCSV", "class.txt"},
                                          StudentAtTerminal::optionsFor(dir));
  EXPECT_NE(result.err.find("The CSV data can't be saved on the \"class.txt\" file: it "), std::string::npos)
      << result.err;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(qm::readFileToString(dir.file("class.txt")), "Ana\n");
}

}  // namespace
