// Short-lived notices in the bottom-right corner of a screen.
//
// The window's loop holds its toasts (WindowLoop::toasts: tick of the toast,
// text, oldest first); the screens append to them and drawToasts drops what
// has expired (1500 ms after its
// tick, which may lie ahead: the question screens stamp theirs 1500 ms ahead,
// so they stay about 3 seconds) and draws the rest, stacked upwards from the
// bottom-right corner, each with a label that lives for that one frame.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/gui_window.h"

namespace qm {

/// How long a toast stays after the tick it was added at.
inline constexpr uint32_t kToastLifetimeMs = 1500;

/// Removes expired toasts and draws the others; charWidth and lineHeight
/// size the boxes. expireToasts and paintToasts are its two halves, for a
/// screen that keeps its drawing apart from its frame's state.
void drawToasts(GuiWindow* window, int charWidth, int lineHeight);
/// Removes the toasts of the window `loop` runs that have expired at `now`.
void expireToasts(WindowLoop& loop, uint32_t now);
/// Draws the toasts as they are (those that can show inside the renderer's
/// clip rectangle, when one is set).
void paintToasts(GuiWindow* window, int charWidth, int lineHeight);

}  // namespace qm
