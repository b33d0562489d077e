/*
 * Turns fresh F11 and F12 presses into theme steps and applies them: takeThemeSteps pulls a
 * frame's steps out of its presses, and cycleTheme then moves the window's theme id through
 * themeIds() by each step in turn.
 */
#include "gui/exam/theme_keys.h"

namespace qm {

int themeStepOf(const KeyPress& press) {
  // Key repeats give no step, so holding a key down moves the theme only once.
  if (press.repeat) return 0;
  if (press.scancode == SDL_SCANCODE_F11) return -1;
  if (press.scancode == SDL_SCANCODE_F12) return 1;
  return 0;
}

std::vector<int> takeThemeSteps(std::vector<KeyPress>& presses) {
  std::vector<int> steps;
  std::erase_if(presses, [&](const KeyPress& press) {
    const int step = themeStepOf(press);
    if (step != 0) steps.push_back(step);
    return step != 0;
  });
  return steps;
}

int steppedThemeId(int current, const std::vector<int>& ids, int step) {
  if (ids.empty()) return current;
  // An id that is not in the list counts as position 0, so a step of +1 gives ids[1] and a step of
  // -1 wraps to the last id.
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

void cycleTheme(WindowState& state, const std::vector<int>& steps, bool& switched) {
  for (const int step : steps) state.themeId = steppedThemeId(state.themeId, themeIds(), step);
  // This is true even when an F11 and an F12 in the same frame cancel each other out.
  switched = !steps.empty();
}

}  // namespace qm
