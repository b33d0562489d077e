// A terminal that hangs up under a run (its window closed, an ssh link or a
// tmux session gone) ends the run as SIGHUP does, however the program hears
// of it: no final report, the temporary report with the run so far, and no
// staged file left beside the exam, not even by a signal that comes while a
// report is being written. The real binary in a pseudo-terminal whose own
// side is closed, in a tmux session that is killed, and under strace, which
// holds a report's write open while the signal comes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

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
#include "util/files.h"

namespace {

using qmtest::PtyProcess;
using qmtest::RunOptions;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;

const std::string kThree = "[Q]Type pwd\n[W]pwd\n\n[Q]Type ls\n[W]ls\n\n[Q]Type cd\n[W]cd\n";
const std::vector<std::string> kArgs = {"exam.txt", "--terminal", "--writeReport", "--shuffleQuestionsOff"};

// What a run cut at its second question must leave: the exam and the
// temporary report holding the first answer (plain and enciphered), nothing
// else.
void expectOnlyTheTemporaryReport(const TempDir& dir) {
  EXPECT_EQ(qmtest::finalReport(dir.path()), "");
  EXPECT_NE(qmtest::temporaryReport(dir.path()).find("Type pwd"), std::string::npos);
  for (const std::string& name : qmtest::namesIn(dir.path()))
    EXPECT_TRUE(name == "exam.txt" || name.find(".temp.startedAt.") != std::string::npos) << name;
  EXPECT_EQ(dir.entryCount(), 3u) << ::testing::PrintToString(qmtest::namesIn(dir.path()));
}

// Gone, or a zombie that nobody reaped yet.
bool processEnded(pid_t pid) {
  if (::kill(pid, 0) != 0) return true;
  std::string state = qm::readFileToString("/proc/" + std::to_string(pid) + "/stat");
  const size_t end = state.rfind(')');
  return end == std::string::npos || state.compare(end, 3, ") Z") == 0;
}

enum class Leader { kTheRun, kNoControllingTerminal };

struct Hangup {
  std::string name;
  Leader leader;
};

void PrintTo(const Hangup& c, std::ostream* out) { *out << c.name; }

class TerminalHangsUp : public ::testing::TestWithParam<Hangup> {};

// The run leads the terminal's session and gets SIGHUP with the failing
// read; without the terminal as its controlling one (setsid), only the read
// tells it.
TEST_P(TerminalHangsUp, TheRunEndsAsSighupEndsIt) {
  const Hangup& c = GetParam();
  TempDir dir;
  dir.write("exam.txt", kThree);
  std::vector<std::string> argv = qmtest::quizmillCommand(kArgs);
  if (c.leader == Leader::kNoControllingTerminal) argv.insert(argv.begin(), {"/usr/bin/setsid", "--wait"});
  StudentAtTerminal student(argv, StudentAtTerminal::optionsFor(dir));
  student.expect("Ready!");
  student.press(" ", "Type pwd");
  student.press("pwd\r\r", "1/3 done");
  student.press(" ", "Type ls");
  student.press("l", "l");
  if (c.leader == Leader::kTheRun) {
    student.pty().hangUp();
    student.exitStatus();
    EXPECT_EQ(student.pty().terminatingSignal(), SIGHUP);
  } else {
    // setsid, which leads the terminal's session, goes with the hangup.
    const std::optional<pid_t> run = qmtest::firstChildOf(student.pty().pid());
    ASSERT_TRUE(run);
    student.pty().hangUp();
    EXPECT_TRUE(qmtest::waitUntil([&] { return processEnded(*run); }, std::chrono::seconds(30)));
  }
  expectOnlyTheTemporaryReport(dir);
}

INSTANTIATE_TEST_SUITE_P(Runs, TerminalHangsUp,
                         ::testing::Values(Hangup{"SessionLeader", Leader::kTheRun},
                                           Hangup{"ReadFailsAlone", Leader::kNoControllingTerminal}),
                         [](const ::testing::TestParamInfo<Hangup>& info) { return info.param.name; });

// The issue's own path: a tmux session killed while an answer is typed, as
// an ssh link drops. Before, the run took the dead terminal for the end of
// input and began its normal end, which the hangup then cut in the middle of
// writing the final report.
TEST(TerminalHangsUp, AKilledTmuxSessionLeavesOnlyTheTemporaryReport) {
  if (!qmtest::programOnPath("tmux")) GTEST_SKIP() << "tmux is not installed (scripts/packages.txt lists it)";
  for (int trial = 0; trial < 3; ++trial) {
    SCOPED_TRACE(trial);
    TempDir dir;
    dir.write("exam.txt", kThree);
    qmtest::TmuxRun run(dir, qmtest::quizmillCommand(kArgs));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitForScreen("Ready!")) << run.screen();
    const pid_t pid = std::stoi(run.tmux({"display-message", "-p", "#{pane_pid}"}).out);
    run.type(" ");
    ASSERT_TRUE(run.waitForScreen("Type pwd")) << run.screen();
    run.type("pwd\r\r");
    ASSERT_TRUE(run.waitForScreen("1/3 done")) << run.screen();
    run.type(" ");
    ASSERT_TRUE(run.waitForScreen("Type ls")) << run.screen();
    run.type("l");
    run.tmux({"kill-session"});
    ASSERT_TRUE(qmtest::waitUntil([&] { return processEnded(pid); }, std::chrono::seconds(30)));
    expectOnlyTheTemporaryReport(dir);
  }
}

// The process that strace runs (its only child).
std::optional<pid_t> tracedChild(pid_t tracer) {
  std::optional<pid_t> child;
  qmtest::waitUntil([&] { return (child = qmtest::firstChildOf(tracer)).has_value(); }, std::chrono::seconds(30));
  return child;
}

bool holdsStagedFile(const TempDir& dir) {
  for (const std::string& name : qmtest::namesIn(dir.path()))
    if (name.find(".tmp") != std::string::npos) return true;
  return false;
}

class SignalWhileAReportIsWritten : public ::testing::TestWithParam<int> {};

// strace holds every fsync for a while, so the signal comes while the
// temporary report stands staged under its temporary name.
TEST_P(SignalWhileAReportIsWritten, LeavesNoStagedFile) {
  if (!qmtest::programOnPath("strace")) GTEST_SKIP() << "strace is not installed (scripts/packages.txt lists it)";
  const qmtest::RunResult probe = qmtest::runCommand({"/usr/bin/env", "strace", "-qq", "-o", "/dev/null", "true"});
  if (probe.exitStatus != 0) GTEST_SKIP() << "strace cannot trace a program here (ptrace not permitted): " << probe.err;
  TempDir dir;
  dir.write("exam.txt", kThree);
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.environment["ASAN_OPTIONS"] = "detect_leaks=0";  // no leak check in a traced process
  std::vector<std::string> argv = {"/usr/bin/env", "strace", "-qq", "-o", "/dev/null", "-e", "trace=fsync",
                                   "-e", "inject=fsync:delay_enter=1500000", qmtest::quizmillBinary()};
  argv.insert(argv.end(), kArgs.begin(), kArgs.end());
  StudentAtTerminal student(argv, options);
  student.expect("Ready!");
  const std::optional<pid_t> run = tracedChild(student.pty().pid());
  ASSERT_TRUE(run);
  student.press(" ", "Type pwd");
  student.press("pwd\r\r", "pwd");
  ASSERT_TRUE(qmtest::waitUntil([&] { return holdsStagedFile(dir); }, std::chrono::seconds(30)));
  ASSERT_EQ(::kill(*run, GetParam()), 0);
  student.exitStatus();
  EXPECT_FALSE(holdsStagedFile(dir)) << ::testing::PrintToString(qmtest::namesIn(dir.path()));
  EXPECT_EQ(qmtest::finalReport(dir.path()), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileAReportIsWritten, ::testing::Values(SIGHUP, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGHUP ? "Sighup" : "Sigterm");
                         });

}  // namespace
