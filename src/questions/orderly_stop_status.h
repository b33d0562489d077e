// The exit status of a run that stops in good order before its questions are
// asked: 0, unless the run was to do a piece of work that the stop kept from it.
#pragma once

#include "config/command_line.h"

namespace qm {

/// The exit status of a run that stops before its questions are asked (no
/// exam named, no question, a version too old, a refused login, an exam
/// already run): such a stop is orderly, but it is a failed export when the
/// run was to export its questions ("--exportToCSV"), and a failed removal
/// when it was to remove the run-only-once protections, as every such stop
/// comes before the removal ("--removeRunOnlyOnceProtections").
int orderlyStopStatus(const CommandLine& commandLine);

}  // namespace qm
