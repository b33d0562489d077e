// Showing a window of lines of a longer wrapped text, moved by the mouse
// wheel and the page keys, with a scroll bar in the right margin: the
// question of a question screen, the answer box, the key help and the
// message screens all scroll this way. Plain functions; any thread.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "gui/input_state.h"

namespace qm {

/// Lines one notch of the wheel moves.
inline constexpr int kWheelScrollLines = 3;
/// A held page key moves one more page every this many milliseconds.
inline constexpr uint32_t kPageKeyRepeatMs = 250;

/// The first line shown after moving `by` lines (negative: towards the
/// start), kept within 0 .. textLines - visibleLines so that the area stays
/// full.
int scrolledFirstLine(int firstLine, int by, int textLines, int visibleLines);

/// Lines Page Up / Page Down move: what the area shows less one, so that a
/// line of the page before stays in view; at least one.
int pageScrollLines(int visibleLines);

/// Lines the wheel asks for in a frame's mouse events: kWheelScrollLines per
/// notch, negative for a notch rolled away from the student (up).
int wheelScrollLines(const std::unordered_map<int, MouseEvent>& events, int32_t eventCount);

/// Pages the page keys ask for at `now`: -1 for Page Up, 1 for Page Down, 0
/// for neither. A key counts when it is down, or was pressed in the frame's
/// events, and its last step (`lastStep`, updated) is more than
/// kPageKeyRepeatMs ago, so a tap moves one page and a held key one more
/// page every kPageKeyRepeatMs.
int pageKeyStep(const FrameKeys& keys, uint32_t now, uint32_t& lastStep);

/// `count` lines of a wrapped text from line `first`, with the line breaks
/// between them.
std::string wrappedLines(const std::string& wrapped, int first, int count);

/// The scroll bar's thumb, 8 pixels in from the right edge of a window
/// `windowWidth` wide, on a track from `top` down `height` pixels beside an
/// area that shows `visibleLines` of `textLines` lines from `firstLine`: as
/// long, and as far down the track, as the part shown (the whole track when
/// all of it shows).
SDL_Rect scrollThumb(int windowWidth, int top, int height, int textLines, int visibleLines, int firstLine);

}  // namespace qm
