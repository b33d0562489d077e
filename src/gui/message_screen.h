// A modal full-window message with an optional image above it. A text
// longer than the window scrolls: the mouse wheel and Page Up / Page Down
// move it (and then do not dismiss the screen), and a scroll bar at the
// right edge shows which part of it is on screen.
//
// showMessageScreen runs its own frame loop on the window of the context
// until the user presses a key (Escape closes at once; a key held down from
// before does not count until it is pressed again) or clicks a mouse button
// on it (pressed on the screen, in a multiple click begun there once it had
// been up for kButtonGuardMs, so that no later click of a double or triple
// click that closed the page before closes it unseen), or the window manager asks the window to close (the
// request is left in the input state for the next question screen, which
// takes it as a quit). Events after the one that dismissed it are left for the next
// screen, but the key that dismissed it types nothing there. It owns, for the duration of the call, its label and the texture
// it loads into *texture, which it releases (and sets to null) before it
// returns. Main thread only.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "config/color_themes.h"
#include "gui/gui_window.h"

namespace qm {

/// Shows text, wrapped to the window width, over a background of colour's
/// red, green and blue (at alpha 0x80), with the picture of imagePath (when
/// not empty and loadable) unscaled at the top-left corner.
void showMessageScreen(SDL_Texture** texture, const std::string& text, GuiWindow* window, const Rgba& colour,
                       const std::string& imagePath);

/// Shows text as showMessageScreen does, without a picture, until `done`
/// answers true (asked once a frame, after it is drawn): a wait that the
/// student sees and cannot cut short. Keys and clicks are taken and do
/// nothing; a close request is left in the input state, as above.
void showMessageScreenUntil(const std::string& text, GuiWindow* window, const Rgba& colour,
                            const std::function<bool()>& done);

}  // namespace qm
