// Clearing the screen of standard output, which only a terminal that takes
// screen-control codes gets: a pipe, a file (`--help > help.txt`, a cron
// log) or TERM=dumb get nothing.
#pragma once

namespace qm {

/// Whether standard output is a terminal whose type takes screen-control
/// codes (terminal_type.h).
bool standardOutputTakesScreenControls();

/// Writes "\033[2J\033[H" (clear the screen, cursor home) without flushing.
void clearScreen();

/// Writes "\033[3J" (erase the scroll-back) and flushes.
void clearScrollback();

}  // namespace qm
