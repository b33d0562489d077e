#include "gui/exam/theme_keys.h"

#include "gui/gui_clock.h"
#include "gui/input_state.h"

namespace qm {

ColorTheme& currentTheme() { return colorThemes()[currentThemeId()]; }

uint32_t& lastThemeSwitchTicks() {
  static uint32_t ticks = 0;
  return ticks;
}

bool themeKeysDue(uint32_t now) { return now >= lastThemeSwitchTicks() + kThemeKeyIntervalMs; }

int themeStepFromKeys(const uint8_t* keys) {
  if (isKeyDown(keys, SDL_SCANCODE_F11)) return -1;
  if (isKeyDown(keys, SDL_SCANCODE_F12)) return 1;
  return 0;
}

int steppedThemeId(int current, const std::vector<int>& ids, int step) {
  if (ids.empty()) return current;
  int target = step;
  for (size_t position = 0; position < ids.size(); ++position) {
    if (ids[position] == current) {
      target = static_cast<int>(position) + step;
      break;
    }
  }
  if (target < 0) return ids.back();
  if (target >= static_cast<int>(ids.size())) return ids.front();
  return ids[static_cast<size_t>(target)];
}

void cycleTheme(bool& switched) {
  // Stamped on every call, so that the keys are looked at once per interval.
  lastThemeSwitchTicks() = guiTicks();
  const int step = themeStepFromKeys(getInputState()->keyboardState);
  if (step == 0) {
    switched = false;
    return;
  }
  currentThemeId() = steppedThemeId(currentThemeId(), themeIds(), step);
  switched = true;
}

void resetThemeKeysForTests() {
  currentThemeId() = 0;
  lastThemeSwitchTicks() = 0;
}

}  // namespace qm
