// SDL's video started for the program's window, and whether a window can open
// here at all.
//
// SDL tries its video backends in turn until one starts: X11, Wayland, then
// the others, with its offscreen backend, whose windows nobody sees, last.
// Those that cannot work here print why on standard error before SDL goes
// on (Wayland without its runtime folder, Xlib when the X server refuses the
// connection). When no window can open the program says so in its own words
// and runs in the terminal, so what the libraries write meanwhile reaches the
// terminal only when SDL came up on a backend that shows windows. SDL never
// gets its signal handlers: signals keep the actions the program gave them.
// A window that another program destroys ends the run as a lost display does
// (gui/destroyed_window.h). Main thread only.
#pragma once

namespace qm {

/// SDL_Init of the video subsystem; true when it is initialised. What SDL and
/// the libraries it tried wrote on standard error meanwhile is written out
/// only when the backend it chose shows windows (videoShowsWindows).
bool startVideo();

/// Whether SDL's video runs on a backend whose windows someone can see: not
/// the offscreen one SDL ends on when there is no display.
bool videoShowsWindows();

/// Whether the program's window can open here now: SDL's video starts on a
/// backend that shows windows. SDL is shut down again before it returns.
/// REQUIRES: SDL is not initialised.
bool windowCanOpen();

}  // namespace qm
