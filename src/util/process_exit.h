// The one way the program ends before main returns, and the exit status that
// tells scripts whether the run failed.
//
// Orderly stops deep inside the session (no file to run, an exam that was
// already run, a version that is too old) end the process through here, so
// output is flushed and the terminal restored the same way every time.
//
// A failure that does not stop the run (a final report written nowhere,
// protections that could not be removed) is noted and told by the exit status
// at the end, however the run ends. Main thread only.
#pragma once

namespace qm {

/// Notes that the run failed; it goes on, and ends with status 1.
void noteRunFailure();

/// 1 once a failure was noted, else 0.
int runExitStatus();

/// Forgets a noted failure: a run starts with none (initGlobalState).
void clearRunFailure();

/// Flushes standard output and error, restores the terminal modes and ends the
/// process with `status`, or with 1 when `status` is 0 and a failure was
/// noted. Process-wide state shared with background threads is never
/// destroyed, so those threads may keep running while this happens.
[[noreturn]] void endProgram(int status);

}  // namespace qm
