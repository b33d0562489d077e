// The terminal's screen for a terminal run: its width, and clearing it.
#pragma once

namespace qm {

/// The terminal's width in columns (standard output's window size); 0 when
/// standard output is no terminal or does not say.
int terminalColumns();

/// Writes "\033[2J\033[H" (clear the screen, cursor home) without flushing.
void clearScreen();

/// Writes "\033[3J" (erase the scroll-back) and flushes.
void clearScrollback();

}  // namespace qm
