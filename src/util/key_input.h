// Key presses from the terminal, one key at a time.
//
// A key is the byte codes one key produces (one code for a letter, 10 for
// Enter, 127 for Backspace, 27 91 65 for Up). A background thread reads
// standard input and splits the bytes into keys by what they are
// (key_splitter.h), letters read in the terminal's character set and handed
// on as UTF-8 (terminal_charset.h), in the order they came, however many
// arrive together; an escape sequence or letter whose bytes arrive apart
// waits briefly for the rest. The thread and readKeySequence block until
// there is something for them (no polling), so waiting for a key costs
// nothing. The thread is started by the first call and runs until the process
// ends; the queue it shares is never destroyed, so nothing breaks while the
// process exits around it.
//
// The first call takes the terminal out of line mode and it stays so, keys
// read one by one, until the program ends: a key typed while the program is
// busy between two calls is queued for the next one, never echoed by the
// terminal nor discarded, not even by Ctrl+C or Ctrl+\ where they do not end
// the run. Enter is one key whether the terminal sends CR, LF or CR LF, and
// the terminal is asked to mark pastes (bracketed paste), so a paste comes
// as one key. A run started in the background first waits (stopped, as the
// shell shows) until it is brought to the foreground, and only then reads
// the modes it gives back. The terminal gets its own modes back at exit,
// when a signal ends the program, and while Ctrl+Z has it stopped; when it is
// continued in the foreground it takes keys one by one again, and
// kScreenLostKey tells the page to draw itself again; when the terminal
// changes its size, kScreenResizedKey. A terminal that hangs up (a read fails
// with EIO) ends the run as SIGHUP does.
//
// Flow control (Ctrl+S, Ctrl+Q) is off while keys are read, so Ctrl+S never
// freezes the screen; the paste marks are asked of the terminal the keys come
// from, whatever standard output is, and only of a terminal type that takes
// such codes (terminal_type.h).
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

/// Creates the (empty) key queue; called at start-up.
void initKeyQueues();

/// The terminal the keys come from (standard input's), open for writing;
/// -1 when standard input is no terminal. Opened on the first call, which the
/// main thread makes.
int keysTerminalOutput();

/// The terminal's own erase key (its VERASE setting, as it was before the
/// first call changed the modes); -1 before that call, when standard input is
/// no terminal, or when the terminal has no erase key.
int terminalEraseKey();

/// Puts the terminal back into the modes it had before the first call, and
/// stops the paste marks, for good (async-signal-safe; does nothing when they
/// were never changed or the program runs in the background).
void restoreTerminalModes();

}  // namespace qm
