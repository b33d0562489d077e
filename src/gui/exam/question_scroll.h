// Scrolling a question text too long for the room left to it.
//
// The question screens keep what must stay on screen under the question (its
// options, the answer box, or the verdict and the points) and show a long
// question as a window on its wrapped lines, which the mouse wheel over it
// and Page Up / Page Down move, with a scroll bar in the right margin. These
// are the decisions of that window, as plain functions; any thread.
#pragma once

#include <SDL.h>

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
/// for neither. A key counts when it is down and its last step (`lastStep`,
/// updated) is more than kPageKeyRepeatMs ago, so a tap moves one page and a
/// held key one more page every kPageKeyRepeatMs.
int pageKeyStep(const uint8_t* keys, uint32_t now, uint32_t& lastStep);

/// `count` lines of a wrapped text from line `first`, with the line breaks
/// between them.
std::string wrappedLines(const std::string& wrapped, int first, int count);

/// The scroll bar's thumb, in the right margin of a window `windowWidth`
/// wide, beside an area that starts at `areaTop` and shows `visibleLines` of
/// `textLines` lines from `firstLine`: as long, and as far down, as the part
/// shown.
SDL_Rect scrollThumb(int windowWidth, int areaTop, int textLines, int visibleLines, int firstLine);

}  // namespace qm
