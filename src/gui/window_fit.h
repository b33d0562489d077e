// Where the exam window opens: inside the usable area of its display (the
// screen less what a desktop keeps for its panels), frame included, so that
// every page, its button and its scrolling are on what the student sees.
//
// fitWindow is the rule, a plain function. createWindowOnScreen applies it:
// it makes the window where the rule puts it and, once a window manager has
// put its frame around it, fits the frame too; keepWindowOnScreen applies it
// again when the screen's resolution changes under the window. Main thread
// only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace qm {

/// The frame a window manager puts around a window's inside, in pixels.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct WindowFit {
  /// The window's inside on the screen.
  SDL_Rect inside{0, 0, 0, 0};
  /// Its smallest size (a number below 1 sets none).
  SDL_Point minimum{0, 0};
};

/// The wanted window (its frame's top-left corner at wanted.x, wanted.y, an
/// inside of wanted.w x wanted.h) moved, and reduced where moving is not
/// enough, so that its frame lies inside `usable`. The size never goes below
/// `minimum` where the usable area has room for it; where it has not, the
/// minimum shrinks to what fits.
WindowFit fitWindow(const SDL_Rect& wanted, SDL_Point minimum, const SDL_Rect& usable,
                    const WindowBorders& borders);

/// Makes the window `wanted` asks for (see fitWindow), inside the usable area
/// of the display that holds its corner, with `minimum` as its smallest size.
/// A full-screen window, or one on a display whose usable area SDL cannot
/// tell, is made as wanted. Null when SDL cannot make the window.
SDL_Window* createWindowOnScreen(const std::string& title, const SDL_Rect& wanted, SDL_Point minimum,
                                 uint32_t flags);

/// The size of the screen `window` is on, now: on X that of the root window,
/// which follows a change of resolution (xrandr), where SDL's display bounds
/// keep the size the screen had when SDL started; false where it cannot be
/// told.
bool screenSizeNow(SDL_Window* window, SDL_Point& size);

/// After a change of the screen's resolution: when the screen's size now
/// differs from `seen` (the size the window was last fitted to), `seen`
/// takes it and the window is moved, and reduced where moving is not enough,
/// so that it lies inside the screen's usable area again, frame included,
/// as fitWindow says. Nothing otherwise: a window the student moved or
/// resized stays as it is. A full-screen window is left to the system.
void keepWindowOnScreen(SDL_Window* window, SDL_Point& seen);

}  // namespace qm
