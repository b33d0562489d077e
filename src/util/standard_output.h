// Standard output as GNU tools treat it: a write that failed (a full disk,
// "> /dev/full", a closed descriptor) is a failure of the program, told on
// standard error and in the exit status, never a silent 0.
//
// Call keepStandardStreamsOpen first thing in main, and end with
// closeStandardOutput. Main thread only.
#pragma once

namespace qm {

/// Puts /dev/null, opened the wrong way round, on each of the descriptors 0
/// to 2 that is closed, so that no file the program opens takes its number:
/// a closed standard output stays a failing one (and is told at the end), and
/// nothing meant for it ever lands in a report or an exam file.
void keepStandardStreamsOpen();

/// Flushes and closes standard output; when that fails, or a write to it
/// failed earlier, says so in one line on standard error and answers 1, else
/// `status`. A standard output that was closed from the start and never
/// written to is no failure.
int closeStandardOutput(int status);

}  // namespace qm
