// Terminal exams end to end, byte for byte: the real binary in a
// pseudo-terminal over a matrix of runs (practice and exam, retries on and
// off, mental mode, a class list, the file's own terminal entry, uploads),
// each compared whole with its record under tests/golden/exam_runs/: the
// transcript, the final and temporary reports and what was posted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/settings.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"
#include "support/golden_runs.h"
#include "support/http_server.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"

namespace qmtest {
namespace {

// Every kind of question once: a choice with information and a link, a
// written answer of two lines with alternatives, one of one line, a flash
// card, an information page (a question without options), and another choice.
const std::string kEveryKind =
    "[Q]Capital of France?\n[1]Paris\n[0]Rome\n[0]Oslo\n[I]Europe\n[L]http://example.org/france\n\n"
    "[Q]List the files in long form, then go to /tmp.\n[W]ls -l[||]ls -la\ncd /tmp\n\n"
    "[Q]Type pwd\n[W]pwd\n\n"
    "[Q]Say hi\n[1]hi\n\n"
    "[Q]Just read this\n\n"
    "[Q]Echo it\n[W]echo hi\n\n"
    "[Q]2+2?\n[1]4\n[0]5\n";

// Written answers scored in part, to nothing by their penalties, and wrong.
const std::string kWrittenScores =
    "[Q]Capital of France?\n[1]Paris\n[0]Rome\n[0]Oslo\n\n"
    "[Q]Name four commands\n[W]ls\npwd\ncd\ndate\n\n"
    "[Q]Type pwd\n[W]pwd\n\n"
    "[Q]Echo it\n[W]echo hi\n";

const std::vector<std::string> kTranscriptInOrder = {"exam.txt", "--terminal", "--shuffleQuestionsOff", "--shuffleOptionsOff"};

// Keys the student presses once the program waits, and what then shows.
struct Step {
  std::string keys, then;
};

struct TerminalRun {
  const char* name;
  std::string exam;
  std::vector<std::string> args;  // after kTranscriptInOrder
  std::vector<Step> steps;
};

std::vector<std::string> argsOf(const TerminalRun& run) {
  std::vector<std::string> args = kTranscriptInOrder;
  args.insert(args.end(), run.args.begin(), run.args.end());
  return args;
}

class ExamTranscriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QUIZMILL_SETTINGS", fixtureSettingsFile().c_str(), 1);
    qm::initGlobalState();
    reportPassword = qm::reportPasswordFor(qmtest::fixtureKeys(), qmtest::fixtureKeys().defaultPassword);
  }

  // Runs `run` in `dir` and answers the whole record of it.
  std::string record(const TerminalRun& run, const TempDir& dir) {
    StudentAtTerminal student(dir, argsOf(run));
    student.expect("Ready!");
    for (const Step& step : run.steps) {
      student.press(step.keys, step.then);
      if (HasFatalFailure()) return {};
    }
    EXPECT_EQ(student.exitStatus(), 0);
    return section("screen", maskRunDetails(student.screen())) + reportSections(dir.path(), reportPassword);
  }

  std::string reportPassword;
};

TEST_F(ExamTranscriptTest, EveryKindOfQuestionInEveryMode) {
  const TerminalRun runs[] = {
      {"terminal_practice",
       kEveryKind,
       {"--writeReport"},
       {{" ", "3. Oslo"}, {"2", "1/7 done"},
        {" ", "go to /tmp."}, {"ls  -l\rpwd\r\r", "2/7 done"},
        // A skip that comes back is not done yet.
        {" ", "Type pwd"}, {"\r", "2/7 done (0/7 right, 1 skipped)"},
        {" ", "Say hi"}, {"x", "3/7 done"},
        {" ", "Just read this"}, {"1", "4/7 done (0/7 right, 2 skipped, 1 information page)"},
        {" ", "Echo it"}, {"echo  hi\r\r", "5/7 done"},
        {" ", "2. 5"}, {"0", "3 skipped"},
        // The retry pass: each question is counted once.
        {" ", "3. Oslo"}, {"1", "2/7 right"},
        {" ", "go to /tmp."}, {"ls -la\rcd /tmp\r\r", "3/7 right"},
        {" ", "Type pwd"}, {"pwd\r\r", "6/7 done"},
        {" ", "2. 5"}, {"1", "Finito"}}},
      {"terminal_exam",
       kEveryKind,
       {"--examMode"},
       {{" ", "3. Oslo"}, {"2", "1/7 done"},
        {" ", "go to /tmp."}, {"ls  -l\rpwd\r\r", "2/7 done"},
        {" ", "Type pwd"}, {"\r", "1 skipped)"},
        {" ", "Say hi"}, {"1", "3/7 done"},
        {" ", "Just read this"}, {"1", "1 information page)"},
        {" ", "Echo it"}, {"echo hi\r\r", "5/7 done"},
        {" ", "2. 5"}, {"\033[A", "2 skipped"},
        // The skipped ones again, in passes of their own.
        {" ", "Type pwd"}, {"\r", "2 skipped"},
        {" ", "2. 5"}, {"1", "6/7 done"},
        {" ", "Type pwd"}, {":q!\r:q!\r\r", "Finito"}}},
      {"terminal_retries_off",
       kWrittenScores,
       {"--retryOff", "--writeReport"},
       {{" ", "3. Oslo"}, {"0", "1/4 done"},
        {" ", "Name four commands"}, {"ls\rpwd\rcd\rdate\rwho\r\r", "2/4 done"},
        {" ", "Type pwd"}, {"a\rb\rpwd\rc\r\r", "3/4 done"},
        {" ", "Echo it"}, {"echo ho\r\r", "Finito"}}},
      {"terminal_mental",
       kEveryKind,
       {"--mentalMode", "--retryOff", "--writeReport"},
       {{" ", " Oslo"}, {"2", "[Paris]"},
        {" ", "go to /tmp."}, {" ", "-> cd /tmp"},
        {" ", "Type pwd"}, {" ", "-> pwd"},
        {" ", "Say hi"}, {"1", "hi"},
        {" ", "Just read this"}, {"1", ""},
        {" ", "Echo it"}, {" ", "-> echo hi"},
        {" ", " 5"}, {"1", "Finito"}}},
  };
  for (const TerminalRun& run : runs) {
    SCOPED_TRACE(run.name);
    TempDir dir;
    dir.write("exam.txt", run.exam);
    expectGoldenRun(run.name, record(run, dir));
  }
}

// A class list names the student of every question, keeps the answer key
// off the screen and ends with the hi-scores; a name keeps its accents here.
// The file's own "--terminal" entry spaces the pages otherwise.
TEST_F(ExamTranscriptTest, ClassListsAndTheFilesTerminalEntry) {
  const std::string terminalEntry = "[CONFIG]--terminal=1;[/CONFIG]\n";
  const TerminalRun runs[] = {
      {"terminal_class_list",
       kEveryKind,
       {"--students", "class.txt", "--retryOff"},
       {{" ", "3. Oslo"}, {"1", "1/7 done"},
        {" ", "go to /tmp."}, {"pwd\r\r", "2/7 done"},
        {" ", "Type pwd"}, {"\r", "3/7 done"},
        {" ", "Say hi"}, {"x", "4/7 done"},
        {" ", "Just read this"}, {"1", "5/7 done"},
        {" ", "Echo it"}, {"echo hi\r\r", "6/7 done"},
        {" ", "2. 5"}, {"2", "Finito"}}},
      {"terminal_entry_class_list",
       terminalEntry + kEveryKind,
       {"--students", "class.txt", "--retryOff"},
       {{" ", "3. Oslo"}, {"2", "1/7 done"},
        {" ", "go to /tmp."}, {"ls -l\rcd /tmp\r\r", "2/7 done"},
        {" ", "Type pwd"}, {"cd\r\r", "3/7 done"},
        {" ", "Say hi"}, {"1", "4/7 done"},
        {" ", "Just read this"}, {"1", "5/7 done"},
        {" ", "Echo it"}, {"\r", "6/7 done"},
        {" ", "2. 5"}, {"1", "Finito"}}},
      {"terminal_entry_mental",
       terminalEntry + kEveryKind,
       {"--students", "class.txt", "--mentalMode", "--retryOff"},
       {{" ", " Oslo"}, {"2", "[Paris]"},
        {" ", "go to /tmp."}, {" ", "-> cd /tmp"},
        {" ", "Type pwd"}, {" ", "-> pwd"},
        {" ", "Say hi"}, {"1", "hi"},
        {" ", "Just read this"}, {"1", ""},
        {" ", "Echo it"}, {" ", "-> echo hi"},
        {" ", " 5"}, {"1", "Finito"}}},
  };
  for (const TerminalRun& run : runs) {
    SCOPED_TRACE(run.name);
    TempDir dir;
    dir.write("exam.txt", run.exam);
    dir.write("class.txt", "Zoé\n");
    expectGoldenRun(run.name, record(run, dir));
  }
}

// The grade and the report reach a server on 127.0.0.1 after the run, the
// report as the final report file holds it (apostrophes doubled).
TEST_F(ExamTranscriptTest, UploadsPostTheGradeAndTheReport) {
  HttpServer server;
  server.setReply("/login", {.body = "1"});
  server.setReply("/grade", {.body = "1"});
  server.setReply("/report", {.body = "1"});
  TempDir dir;
  dir.write("exam.txt", "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                            ";webReportUrl=" + server.url("/report") + "[/CONFIG]\n" + kWrittenScores +
                            "\n[A]it's me\n");
  const TerminalRun run = {"terminal_uploads",
                           "",
                           {"--webAuthUser", "ana", "--retryOff", "--writeReport"},
                           {{" ", "3. Oslo"}, {"1", "1/4 done"},
                            {" ", "Name four commands"}, {"ls\rpwd\r\r", "2/4 done"},
                            {" ", "Type pwd"}, {"pwd\r\r", "3/4 done"},
                            {" ", "Echo it"}, {"\r", "Finito"}}};
  std::string record = this->record(run, dir);
  ASSERT_TRUE(server.waitForRequests(3));
  dropUploadLines(record);
  if (HasFatalFailure()) return;
  expectGoldenRun(run.name, record + postedSections(server));
}

}  // namespace
}  // namespace qmtest
