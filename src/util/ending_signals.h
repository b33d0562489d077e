// How Ctrl+C, Ctrl+\, SIGTERM and SIGHUP end the program where nothing else
// handles them: as their default action ends it (the shell sees the signal),
// after the terminal got its own modes back and every staged file the run
// was writing was removed, so a signal never leaves a temporary file behind.
#pragma once

#include <signal.h>

namespace qm {

/// The set of the four signals that end the program so: SIGINT, SIGQUIT,
/// SIGTERM and SIGHUP (to hold them back while a step must not be cut).
sigset_t endingSignals();

/// Gives each of SIGINT, SIGQUIT, SIGTERM and SIGHUP whose default action is
/// in force the ending above; a signal someone handles (the exam's SIGINT
/// handler) or ignores (nohup) stays as it is. Calling it again changes
/// nothing.
void endCleanlyOnSignals();

}  // namespace qm
