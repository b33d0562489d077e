/*
 * Keeps the choice screen's selection rules as free functions over vectors of flags, one flag per
 * option. applyDigitKeys reads one frame's keys and the tick map from optionKeyTicks, toggles at
 * most one option per digit and paces digits that are held. The strike helpers and chosenOption
 * work on the same flag vectors, and the caller decides in which order they run.
 */
#include "gui/exam/choice_rules.h"

#include <SDL.h>

#include "gui/input_state.h"

namespace qm {

namespace {

// Reads the current key state for either Shift, Ctrl or Alt.
bool modifierDown(const uint8_t* keys) {
  for (const int key : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL,
                        SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}) {
    if (isKeyDown(keys, key)) return true;
  }
  return false;
}

}  // namespace

std::map<std::string, uint32_t>& optionKeyTicks() {
  // As a function-local static, the map lives until the process exits and is shared by every call;
  // the tests clear it themselves.
  static std::map<std::string, uint32_t> ticks;
  return ticks;
}

void unselectStruck(std::vector<bool>& selection, const std::vector<bool>& strikes) {
  // The shorter of the two vectors bounds the loop, so vectors of different lengths are never
  // indexed past their end.
  for (size_t i = 0; i < selection.size() && i < strikes.size(); ++i) {
    if (strikes[i]) selection[i] = false;
  }
}

void unstrikeSelected(const std::vector<bool>& selection, std::vector<bool>& strikes) {
  for (size_t i = 0; i < selection.size() && i < strikes.size(); ++i) {
    if (selection[i]) strikes[i] = false;
  }
}

int chosenOption(const std::vector<bool>& selection) {
  // The scan runs from the back, so the last selected option wins; an empty vector or one with no
  // selection gives -1.
  for (size_t i = selection.size(); i > 0; --i) {
    if (selection[i - 1]) return static_cast<int>(i - 1);
  }
  return -1;
}

void applyDigitKeys(const FrameKeys& keys, uint32_t now, std::vector<bool>& selection, std::vector<bool>& strikes) {
  std::map<std::string, uint32_t>& ticks = optionKeyTicks();
  const size_t count = selection.size();
  // The names are entered only when the map is empty, from the first call's option count; with 12
  // options, all twelve names go in, even those without a key.
  if (ticks.empty()) {
    // With a start tick of 0, any now above 250 passes the repeat check below.
    for (size_t option = 1; option <= count; ++option) ticks[std::to_string(option)] = 0;
  }
  const bool modifierHeld = modifierDown(keys.state);
  for (size_t j = 0; j < count; ++j) {
    const std::string name = std::to_string(j + 1);
    // Only "1" to "9" name a scancode; "10" and up give SDL_SCANCODE_UNKNOWN, so those options
    // have no digit key.
    const SDL_Scancode key = SDL_GetScancodeFromName(name.c_str());
    if (key == SDL_SCANCODE_UNKNOWN || !keys.acts(key)) continue;
    // A press of this frame had its modifiers when it was made; a held key
    // has those held now.
    const bool modifier = keys.wasPressed(key) ? keys.pressedWithModifier.test(key) : modifierHeld;
    uint32_t& last = ticks[name];
    // The subtraction is unsigned. With last at 1000, now 1250 gives 250 and is skipped, while now
    // 1251 toggles, which gives the test's 1000, 1251, 1502.
    if (now - last <= kDigitRepeatMs || modifier) continue;
    last = now;
    const bool selected = !selection[j];
    // All options are cleared and then option j alone is set; toggling the option that was
    // selected leaves none selected.
    selection.assign(count, false);
    selection[j] = selected;
    // The bound check leaves a strikes vector shorter than the selection unindexed.
    if (j < strikes.size()) strikes[j] = false;
  }
}

}  // namespace qm
