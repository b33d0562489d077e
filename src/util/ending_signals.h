// How Ctrl+C, Ctrl+\, SIGTERM and SIGHUP end the program where nothing else
// handles them: as their default action ends it (the shell sees the signal),
// after the terminal got its own modes back and every staged file the run
// was writing was removed, so a signal never leaves a temporary file behind.
#pragma once

namespace qm {

/// Gives each of SIGINT, SIGQUIT, SIGTERM and SIGHUP whose default action is
/// in force the ending above; a signal someone handles (the exam's SIGINT
/// handler) or ignores (nohup) stays as it is. Calling it again changes
/// nothing.
void endCleanlyOnSignals();

}  // namespace qm
