// Key presses from the terminal, one key at a time.
//
// A key is the byte codes one key produces (one code for a letter, 10 for
// Enter, 127 for Backspace, 27 91 65 for Up). A background thread reads
// standard input and splits the bytes into keys by what they are
// (key_splitter.h), in the order they came, however many arrive together; an
// escape sequence or letter whose bytes arrive apart waits briefly for the
// rest. The thread and readKeySequence block until there is something for
// them (no polling), so waiting for a key costs nothing. The thread is
// started by the first call and runs until the process ends; the queue it
// shares is never destroyed, so nothing breaks while the process exits
// around it.
//
// The first call takes the terminal out of line mode and it stays so, keys
// read one by one, until the program ends: a key typed while the program is
// busy between two calls is queued for the next one, never echoed by the
// terminal nor discarded. The terminal gets its own modes back at exit, when
// a signal ends the program, and while Ctrl+Z has it stopped; when it is
// continued it takes keys one by one again.
//
// Only the main thread calls readKeySequence.
#pragma once

#include "util/key_splitter.h"

namespace qm {

/// Waits for the oldest key and returns it, with the terminal in
/// non-canonical mode (and without echo when `hideEcho`) from then on. Returns
/// an empty sequence once standard input has ended (or is closed) and every
/// key has been taken.
KeySequence readKeySequence(bool hideEcho);

/// Creates the (empty) key queue; start-up row 5.
void initKeyQueues();

/// True once standard input has ended and no key is left to take.
bool keyInputEnded();

/// The terminal's own erase key (its VERASE setting, as it was before the
/// first call changed the modes); -1 before that call, when standard input is
/// no terminal, or when the terminal has no erase key.
int terminalEraseKey();

/// Puts the terminal back into the modes it had before the first call, for
/// good (async-signal-safe; does nothing when they were never changed or the
/// program runs in the background).
void restoreTerminalModes();

}  // namespace qm
