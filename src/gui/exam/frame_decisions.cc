/*
 * Makes the per-frame input decisions of an exam window: matching key presses to shortcut ids,
 * toggling and removing them, refusing quits in exams, stepping the scanline intensity, limiting
 * how often Return submits, and logging when the student leaves the window. All lasting state
 * lives in the caller's WindowState or WindowLeaveWatch, so every call reads and writes the same
 * toggles and timers across frames and screens.
 */
#include "gui/exam/frame_decisions.h"

#include <cstdio>
#include <vector>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/input_state.h"

namespace qm {

namespace {

// Upper bound of stepScanlineIntensity; the lower bound is 0.
constexpr int kMaxScanlineIntensity = 192;

// True only when now is strictly later than due, both read as signed 32-bit values.
bool tickAfter(uint32_t now, uint32_t due) { return static_cast<int32_t>(now) > static_cast<int32_t>(due); }

uint32_t repeatDelay() { return delayMs(delay::kReturn); }

}  // namespace

int shortcutOf(const KeyPress& press) {
  if (press.repeat) return -1;
  // Ids are tried in shortcutIds order, and the first one whose key and modifier fit wins.
  for (int id : shortcutIds()) {
    const auto found = shortcutKeys().find(id);
    if (found == shortcutKeys().end()) continue;
    // A letter by the press's shortcut letter, a function key by its name.
    const SDL_Keycode key = found->second.second;
    // SDLK_a to SDLK_z are the ASCII lowercase letters, so the cast compares directly with the
    // layout's shortcut letter.
    const bool letter = key >= SDLK_a && key <= SDLK_z;
    if (letter ? shortcutLetter(press) != static_cast<char>(key) : press.key != key) continue;
    const SDL_Keycode with = found->second.first;
    // Only a pairing with the left Ctrl or Alt is checked; KMOD_CTRL and KMOD_ALT cover both
    // sides, and extra modifiers are not rejected.
    if (with == SDLK_LCTRL && (press.modifiers & KMOD_CTRL) == 0) continue;
    if (with == SDLK_LALT && (press.modifiers & KMOD_ALT) == 0) continue;
    return id;
  }
  return -1;
}

bool helpOn(const WindowState& state) {
  return shortcutOn(state, shortcut::kHelpCtrlH) || shortcutOn(state, shortcut::kHelpF1);
}

bool takeShortcuts(WindowState& state, std::vector<KeyPress>& presses, bool leaveCover) {
  bool quit = false;
  // The presses are visited in order, so a help toggle earlier in the vector decides whether the
  // plain presses after it are dropped.
  std::erase_if(presses, [&](const KeyPress& press) {
    const int id = shortcutOf(press);
    // A quit press still falls through to the toggle below, so a second press turns that state off
    // again.
    if (id == shortcut::kQuitCtrlW || id == shortcut::kQuitAltF4) quit = true;
    if (id == shortcut::kHelpCtrlH || id == shortcut::kHelpF1) {
      // One help, which either key opens and closes.
      const bool open = !helpOn(state);
      state.shortcutStates[shortcut::kHelpCtrlH] = state.shortcutStates[shortcut::kHelpF1] = open;
      return true;
    }
    if (id >= 0) {
      state.shortcutStates[id] = !shortcutOn(state, id);
      return true;
    }
    return leaveCover || helpOn(state);
  });
  return quit;
}

bool shortcutOn(const WindowState& state, int id) {
  const auto found = state.shortcutStates.find(id);
  return found != state.shortcutStates.end() && found->second;
}

bool quitHonoured(const WindowState& state, bool exam, bool examByFile) {
  return (shortcutOn(state, shortcut::kQuitCtrlW) || shortcutOn(state, shortcut::kQuitAltF4)) &&
         quitAllowed(exam, examByFile);
}

bool blockAsksExam(const std::unordered_map<std::string, std::string>& config) {
  const auto found = config.find("examMode");
  return found != config.end() && found->second == "1";
}

bool quitAllowed(bool exam, bool examByFile) { return !exam && !examByFile; }

void stepScanlineIntensity(WindowState& state, const FrameKeys& keys) {
  int& intensity = state.scanlineIntensity;
  if (keys.downOrPressed(SDL_SCANCODE_F9)) {
    if (intensity > 0) --intensity;
  } else if (keys.downOrPressed(SDL_SCANCODE_F10)) {
    if (intensity < kMaxScanlineIntensity) ++intensity;
  }
}

bool returnSubmitDue(WindowState& state, const KeyPress& press, uint32_t now) {
  if (press.repeat || !isReturnKey(press)) return false;
  uint32_t& next = state.shortcutNextTicks[delay::kReturn];
  // A zero timer means no Return has submitted yet in this window, so that first one submits at
  // once.
  if (next != 0 && !tickAfter(now, next)) return false;
  next = now + repeatDelay();
  return true;
}

bool pointInBox(float x, float y, const SDL_Rect& box) {
  return x >= static_cast<float>(box.x) && x <= static_cast<float>(box.x + box.w) &&
         y >= static_cast<float>(box.y) && y <= static_cast<float>(box.y + box.h);
}

void watchWindowLeave(WindowLeaveWatch& watch, bool checking, bool away, bool writeLines, uint32_t now,
                      const std::string& stamp, std::string& log) {
  if (checking && away) {
    if (writeLines && watch.insideWindow) {
      watch.leftWindowAt = static_cast<float>(now);
      log += stamp + " - Exited the Window.\n";
      watch.insideWindow = false;
    }
    return;
  }
  // Reached whenever the check is off or the student is not away, so turning the check off while
  // outside also writes the entry line.
  if (writeLines && !watch.insideWindow) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f", (static_cast<float>(now) - watch.leftWindowAt) / 1000.0f);
    log += stamp + " - Entered the Window, out " + seconds + " secs.\n";
    watch.insideWindow = true;
  }
}

}  // namespace qm
