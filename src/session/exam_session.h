// The session driver: one exam from the command line to its final report.
//
// prepareExam loads the current question file (plain, enciphered or
// password-independent), folds its accents, parses it with the exam set-up,
// sets the report password and looks after the run-only-once markers.
// runExamSession then shuffles the questions, exports them to CSV when asked,
// runs the exam in the window (through the window run it is handed, so the
// session knows nothing of windows) or in the terminal (retry passes
// included), and closes a terminal run: end lines, hi-scores, the final
// report and the uploads, which it waits for before it returns.
//
// Orderly stops (nothing to run, no question, CSV export done, an exam that
// was already run) end the process with status 0 from inside; a CSV export
// that failed, or stopped before it exported, ends it with EXIT_FAILURE.
// Main thread only; main calls runExamSession once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "config/argument_map.h"
#include "session/run_timing.h"

namespace qm {

/// Fills questionList, `questionCount` and the introduction text `intro`.
void prepareExam(ArgumentMap& args, int32_t& questionCount, std::string& intro);

/// Runs the prepared exam in a window: the introduction, the questions, the
/// final report and the uploads. True when it took place; false, having
/// asked nothing, when no window could be made, and the session then runs the
/// exam in the terminal.
using WindowRun = std::function<bool(ArgumentMap& args, std::string& reportText, std::string& introText,
                                     int32_t& questionCount, RunTiming& timing)>;

/// The whole session; `windowRun` is called when the run is to be graphical.
void runExamSession(ArgumentMap& args, const WindowRun& windowRun);

}  // namespace qm
