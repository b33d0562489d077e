// The one way the program ends before main returns.
//
// Orderly stops (no file to run, an exam that was already run, a version that
// is too old) and the failures that do not stop a run (a final report written
// nowhere, protections that could not be removed) come back to the program's
// entry as values, and main returns their status. endProgram is for the ends
// that cannot come back there (a window that another X client destroyed), so
// output is flushed and the terminal restored as when main returns. Main
// thread only.
#pragma once

namespace qm {

/// Closes standard output (closeStandardOutput), flushes standard error,
/// restores the terminal modes and ends the process with `status`, or 1 when
/// standard output could not be written. Process-wide state shared with
/// background threads is never destroyed, so those threads may keep running
/// while this happens.
[[noreturn]] void endProgram(int status);

}  // namespace qm
