// Scrolling a question text too long for the room left to it.
//
// The question screens keep what must stay on screen under the question (its
// options, the answer box, or the verdict and the points) and show a long
// question as a window on its wrapped lines, which the mouse wheel over it
// and Page Up / Page Down move (gui/line_scroll.h), with a scroll bar in the
// right margin. Plain functions; any thread.
#pragma once

#include <SDL.h>

#include "gui/line_scroll.h"

namespace qm {

/// The scroll bar's thumb, in the right margin of a window `windowWidth`
/// wide, beside an area that starts at `areaTop` and shows `visibleLines` of
/// `textLines` lines from `firstLine`: as long, and as far down, as the part
/// shown.
SDL_Rect scrollThumb(int windowWidth, int areaTop, int textLines, int visibleLines, int firstLine);

}  // namespace qm
