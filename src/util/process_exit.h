// The exit status that tells scripts whether the run failed, and the one way
// the program ends before main returns.
//
// Orderly stops (no file to run, an exam that was already run, a version that
// is too old) come back to the program's entry as values, and main returns
// exitStatusFor their status. endProgram is for the ends that cannot come
// back there (a window that another X client destroyed), so output is flushed
// and the terminal restored as when main returns.
//
// A failure that does not stop the run (a final report written nowhere,
// protections that could not be removed) is noted and told by the exit status
// at the end, however the run ends. Main thread only.
#pragma once

namespace qm {

/// Notes that the run failed; it goes on, and ends with status 1.
void noteRunFailure();

/// The status the process ends with for `status`: 1 when `status` is 0 and a
/// failure was noted, else `status`.
int exitStatusFor(int status);

/// Forgets a noted failure: a run starts with none (initGlobalState).
void clearRunFailure();

/// Closes standard output (closeStandardOutput), flushes standard error,
/// restores the terminal modes and ends the process with exitStatusFor(`status`),
/// or 1 when standard output could not be written. Process-wide state shared with
/// background threads is never destroyed, so those threads may keep running
/// while this happens.
[[noreturn]] void endProgram(int status);

}  // namespace qm
