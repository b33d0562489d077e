// The active colour theme of the graphical exam and the F11/F12 keys that
// step through the themes.
//
// currentThemeId (config/color_themes.h) names the theme every question screen
// reads its colours from when it is built; cycleTheme is the only thing that
// changes it. lastThemeSwitchTicks paces the screens' look at the two keys
// (at most once per 250 ms). Process-wide, main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "config/color_themes.h"

namespace qm {

/// How long the screens wait between two looks at F11 and F12.
inline constexpr uint32_t kThemeKeyIntervalMs = 250;

/// The theme of currentThemeId; an id without a theme gets an all-zero one.
ColorTheme& currentTheme();

/// The tick of the last cycleTheme call (0 at start).
uint32_t& lastThemeSwitchTicks();

/// Whether a screen may call cycleTheme at tick `now` (unsigned comparison).
bool themeKeysDue(uint32_t now);

/// -1 for F11 (wins when both are down), +1 for F12, 0 for neither or no
/// keyboard state yet.
int themeStepFromKeys(const uint8_t* keys);

/// The id `step` places away from `current` in `ids`, wrapping at both ends;
/// an id missing from `ids` counts from before the first position.
int steppedThemeId(int current, const std::vector<int>& ids, int step);

/// Stamps lastThemeSwitchTicks, then steps currentThemeId by the theme keys
/// held now; `switched` tells whether it moved.
void cycleTheme(bool& switched);

/// Theme 0 and a zero switch tick (start-up values; tests).
void resetThemeKeysForTests();

}  // namespace qm
