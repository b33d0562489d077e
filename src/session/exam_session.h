// The session driver: one exam from the command line to its final report.
//
// prepareExam loads the current question file (plain, enciphered or
// password-independent), folds its accents, parses it with the exam set-up
// (logging in over the network where the file demands it: web_login.h),
// sets the report password and looks after the run-only-once markers.
// runExamSession then shuffles the questions, exports them to CSV when asked,
// runs the exam in the window (through the window check and run it is
// handed, so the session knows nothing of windows) or in the terminal, and
// waits for the uploads before it returns. A run whose window cannot open is
// a terminal run in every way, after one line that says so, where there is a
// terminal to ask the questions in (standard input is one); where there is
// none, the run stops before its first question, says why on standard error
// and ends with EXIT_FAILURE: nothing asked, no report, no grade sent.
//
// Orderly stops (nothing to run, no question, CSV export done, an exam that
// was already run) come back as the exit status the entry ends with: 0, or
// EXIT_FAILURE for a CSV export that failed or stopped before it exported, and
// for a removal of the protections that a stop came before. A failure that
// does not stop the run (protections that could not be removed, a report kept
// for the server and written nowhere) comes back as SessionEnd::failed.
// Main thread only; main calls runExamSession once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/command_line.h"
#include "config/settings.h"
#include "questions/loaded_exam.h"
#include "session/exam_engine.h"
#include "session/run_timing.h"
#include "session/session_flags.h"
#include "util/clock.h"
#include "util/run_random.h"

namespace qm {

/// Whether the program's window can open here now.
using WindowCheck = std::function<bool()>;

/// Shows in the program's window why the run stops before its first
/// question: the lines said on standard output, which a student started
/// from a launcher never sees.
using WindowStop = std::function<void(const std::string& why)>;

/// Loads the exam into `exam` under `run`, the run settings of the command
/// line, which the load settles into exam.run, and `files`, the exam in use
/// as main made it (its keys and the file to run), which goes to exam.files
/// with the password of its reports set: its questions, counts and
/// introduction text, which repeats `optionsNote` (what the options file
/// said) and names what is wrong with the file of `classList` (its note).
/// What the session learns of the exam on the way goes to `flags`, which it
/// starts afresh.
/// When the run is to show a window (guiMode) and exports nothing,
/// `windowCanOpen` (when given) is asked first: where no window can open, it
/// sets windowUnavailable, and the introduction is a terminal run's; where
/// there is no terminal either, the run stops there (EXIT_FAILURE).
/// Nothing when the exam may run; else the exit status of the orderly stop
/// (generated exercises printed, no file, a file that did not load, a set-up
/// that stopped, an exam already run), which has said why by then. A failed
/// web login, a file that does not open, or an exam already run, of a run
/// that was to open its window is shown there too, by `windowStop` (when
/// given). The set-up reads the start of the run from `clocks`; exercises
/// generated for "--print" or "--run" draw their values from `draw`.
[[nodiscard]] std::optional<int> prepareExam(const CommandLine& commandLine, RunSettings run, ExamInUse files,
                                             const StudentsList& classList, const std::string& optionsNote,
                                             LoadedExam& exam, SessionFlags& flags, const Clocks& clocks,
                                             const DrawSource& draw, const WindowCheck& windowCanOpen = {},
                                             const WindowStop& windowStop = {});

/// How a run in the window went.
struct WindowRunEnd {
  /// False when no window could be made and nothing was asked: the session
  /// then runs the exam in the terminal.
  bool ran = false;
  /// What became of the final report, when one was written.
  std::optional<FinalReport> finalReport;
  /// The report kept for a server that did not confirm it was written
  /// nowhere (endUploads): the run failed.
  bool keptReportLost = false;
};

/// Runs the prepared exam in a window under its run settings as they were
/// settled, from `state` (the class list and the start stamp): the
/// introduction (which begins the report), the questions, the final report
/// and the uploads.
using WindowRun = std::function<WindowRunEnd(const LoadedExam& exam, RunTiming& timing, ExamRunState state)>;

/// Runs the prepared exam in the terminal under its run settings, from
/// `state`: it shows the introduction, after a line that says the window
/// failed when windowUnavailable is set, and the report begins with it. What
/// became of the final report, when one was written.
using TerminalRun =
    std::function<std::optional<FinalReport>(const LoadedExam& exam, RunTiming& timing, ExamRunState state)>;

/// How a session ended: stopped before any question was asked, or run.
struct SessionEnd {
  /// The exit status of an orderly stop (the CSV export's own, when it
  /// exported); nothing when the exam ran.
  std::optional<int> stopStatus = std::nullopt;
  /// What became of the final report, when one was written.
  std::optional<FinalReport> finalReport = std::nullopt;
  /// The run settings as the session left them: settled by the load when
  /// the file was loaded, else those it was handed.
  RunSettings run = {};
  /// A failure that did not stop the session: protections that could not be
  /// removed, or a report kept for the server that was written nowhere. The
  /// exit status says so, for scripts.
  bool failed = false;
};

/// The whole session, under `run` (the run settings of the command line) and
/// `files` (the exam in use: the installation's keys, the password given and
/// the file to run), with the class list `classList` that the entry loaded (no names without
/// one) and what its options file said (`optionsNote`); `windowCanOpen` is
/// asked, and then `windowRun` called,
/// when the run is to be graphical; `terminalRun` runs it otherwise, or when
/// no window could be made and standard input is a terminal. `windowStop`
/// shows in the window a stop of a graphical run before its first question
/// (prepareExam). The session reads the time from `clocks`, which the entry
/// made, and hands them on to the run (ExamRunState); generated exercises and
/// the CSV export's model answers draw from `draw`, the run's random source.
SessionEnd runExamSession(const CommandLine& commandLine, const RunSettings& run, ExamInUse files,
                          StudentsList classList, const std::string& optionsNote, const Clocks& clocks,
                          const DrawSource& draw, const WindowCheck& windowCanOpen, const WindowRun& windowRun,
                          const TerminalRun& terminalRun, const WindowStop& windowStop = {});

/// What a run that was to be graphical says on standard error when no window
/// could open and standard input is no terminal: the display it tried and
/// that nothing was asked, written or sent.
std::string noWindowNoTerminalMessage();

}  // namespace qm
