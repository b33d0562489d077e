// Option boxes that the user picks by clicking them.
//
// The labels' boxes are the clickable areas; flag i belongs to label i and
// the caller keeps the flags. computeVisibleRange is a list-scrolling
// calculation offered for screens that scroll a list. Main thread only.
#pragma once

#include <vector>

#include "config/color_themes.h"
#include "gui/font_holder.h"
#include "gui/gui_window.h"
#include "gui/vector2d.h"

namespace qm {

/// The first label whose box holds `pointer` (its edges x + w and y + h
/// excluded), or -1.
int optionUnderMouse(const Vector2D& pointer, const std::vector<FontHolder>& labels);

/// Toggles the flag of the first label whose box holds `pointer`: a
/// set flag is cleared; a clear one is set while fewer than largestSelection
/// flags are set (negative: no limit); with a limit of 1, one flag set and
/// moveSingleSelection, the selection moves to the clicked label.
void toggleOptionUnderMouse(const Vector2D& pointer, const std::vector<FontHolder>& labels, std::vector<bool>& flags,
                            bool moveSingleSelection, int largestSelection);

/// Fills, blended, the box of every label whose flag is set; leaves the
/// renderer's blend mode at blending.
void fillFlaggedCells(GuiWindow* window, const std::vector<FontHolder>& labels, const std::vector<bool>& flags,
                      const Rgba& colour);

/// The window of visibleCount items that shows item current: first and last
/// visible indices, and offset grown by the pixel heights of the items
/// scrolled out above.
void computeVisibleRange(int current, const std::vector<int>& itemHeights, int& first, int& last, int& offset,
                         int visibleCount);

}  // namespace qm
