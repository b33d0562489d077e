// The active colour theme of the graphical exam and the F11/F12 keys that
// step through the themes.
//
// The window's theme id (WindowState::themeId) names the theme every question
// screen reads its colours from; cycleTheme is the only thing that changes
// it. Each press of F11 or F12 steps the theme once, however short the press
// and however long the key is held. Main thread only.
#pragma once

#include <vector>

#include "config/color_themes.h"
#include "gui/key_press.h"
#include "gui/window_state.h"

namespace qm {

/// -1 for a fresh press of F11, +1 for one of F12, 0 for any other press.
int themeStepOf(const KeyPress& press);

/// Takes the presses of F11 and F12 out of `presses`; their steps in order
/// (-1 or +1 each).
std::vector<int> takeThemeSteps(std::vector<KeyPress>& presses);

/// The id `step` places away from `current` in `ids`, wrapping at both ends;
/// an id missing from `ids` counts from before the first position.
int steppedThemeId(int current, const std::vector<int>& ids, int step);

/// Steps the window's theme id by each of `steps` in turn; `switched` tells
/// whether there was any.
void cycleTheme(WindowState& state, const std::vector<int>& steps, bool& switched);

}  // namespace qm
