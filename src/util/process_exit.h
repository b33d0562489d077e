// The one way the program ends before main returns.
//
// Orderly stops deep inside the session (no file to run, an exam that was
// already run, a version that is too old) end the process through here, so
// output is flushed and the terminal restored the same way every time.
#pragma once

namespace qm {

/// Flushes standard output and error, restores the terminal modes and ends the
/// process with `status`. Process-wide state shared with background threads is
/// never destroyed, so those threads may keep running while this happens.
[[noreturn]] void endProgram(int status);

}  // namespace qm
