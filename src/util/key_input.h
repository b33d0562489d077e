// Key presses from the terminal, one key sequence at a time.
//
// A key sequence is the byte codes one key produces (one code for a letter, 10
// for Enter, 127 for Backspace, 27 91 65 for Up). Two background threads feed
// readKeySequence: a reader appends every byte of standard input to a raw
// queue, and a grouper turns everything that arrives within one 3 ms window,
// opened by the first code after the previous sequence, into one sequence.
// All three block until there is something for them (no polling), so waiting
// for a key costs nothing. Both threads are started by the first call and run
// until the process ends; the queues they share are never destroyed, so
// nothing breaks while the process exits around them.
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

#include <vector>

namespace qm {

using KeySequence = std::vector<int>;

/// Waits for the oldest key sequence and returns it, with the terminal in
/// non-canonical mode (and without echo when `hideEcho`) from then on. Returns
/// an empty sequence once standard input has ended (or is closed) and every
/// sequence has been taken.
KeySequence readKeySequence(bool hideEcho);

/// Creates the (empty) key queues; start-up row 5.
void initKeyQueues();

/// True once standard input has ended and no sequence is left to take.
bool keyInputEnded();

/// Puts the terminal back into the modes it had before the first call, for
/// good (async-signal-safe; does nothing when they were never changed or the
/// program runs in the background).
void restoreTerminalModes();

}  // namespace qm
