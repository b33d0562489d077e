// The session driver: one exam from the command line to its final report.
//
// prepareExam loads the current question file (plain, enciphered or
// password-independent), folds its accents, parses it with the exam set-up,
// sets the report password and looks after the run-only-once markers.
// runExamSession then shuffles the questions, exports them to CSV when asked,
// runs the exam in the window or in the terminal (retry passes included),
// and closes a terminal run: end lines, hi-scores, the final report and the
// uploads, which it waits for before it returns.
//
// Orderly stops (nothing to run, no question, CSV export done, an exam that
// was already run) end the process with status 0 from inside; a CSV export
// that failed, or stopped before it exported, ends it with EXIT_FAILURE.
// Main thread only; main calls runExamSession once.
#pragma once

#include <cstdint>
#include <string>

#include "config/argument_map.h"

namespace qm {

/// Fills questionList, `questionCount` and the introduction text `intro`.
void prepareExam(ArgumentMap& args, int32_t& questionCount, std::string& intro);

/// The whole session.
void runExamSession(ArgumentMap& args);

}  // namespace qm
