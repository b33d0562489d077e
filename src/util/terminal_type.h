// Whether the terminal type that TERM names takes the screen-control codes
// the program writes (clear the screen, move the cursor, colour, paste
// marks): terminfo must know the type and the type must be able to clear its
// screen. TERM=dumb (Emacs' shell, a printing terminal) cannot; an unset TERM,
// or one terminfo does not know, says nothing a program may rely on.
#pragma once

namespace qm {

/// Whether the type `term` takes screen-control codes (false for none).
bool terminalTypeTakesScreenControls(const char* term);

/// The same for the TERM of the environment (terminfo is read on each call).
bool environmentTerminalTakesScreenControls();

}  // namespace qm
