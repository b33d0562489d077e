/*
 * Decides what one frame does with its input, as free functions over process-wide tables. Shortcut
 * presses matched against the shortcut key table flip entries of shortcutStates, and the two help
 * ids share one state. A quit is honoured only outside exam mode. F9 and F10 step a shared
 * scanline intensity. Return submits are spaced by a tick kept in shortcutNextTicks. Leaving and
 * re-entering the window is logged with the seconds away.
 */
#include "gui/exam/frame_rules.h"

#include <cstdio>
#include <vector>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/input_state.h"
#include "questions/config_section.h"

namespace qm {

namespace {

constexpr int kMaxScanlineIntensity = 192;

// Compares as signed values so that a due tick just before a 32-bit wraparound still reads as
// earlier: now 5 against due 0xFFFFFFF0 becomes 5 > -16.
bool tickAfter(uint32_t now, uint32_t due) { return static_cast<int32_t>(now) > static_cast<int32_t>(due); }

uint32_t repeatDelay() { return delayMs(delay::kReturn); }

}  // namespace

int& scanlineIntensity() {
  static int intensity = 64;
  return intensity;
}

// Returns the first id, in shortcutIds order, whose table entry matches, or -1. Auto-repeated
// presses never match, so holding a key does not toggle it again and again.
int shortcutOf(const KeyPress& press) {
  if (press.repeat) return -1;
  for (int id : shortcutIds()) {
    const auto found = shortcutKeys().find(id);
    if (found == shortcutKeys().end()) continue;
    // A letter by the press's shortcut letter, a function key by its name.
    const SDL_Keycode key = found->second.second;
    const bool letter = key >= SDLK_a && key <= SDLK_z;
    if (letter ? shortcutLetter(press) != static_cast<char>(key) : press.key != key) continue;
    // Only Left Ctrl and Left Alt add a requirement, and each accepts either side through
    // KMOD_CTRL or KMOD_ALT. Extra modifiers held with the key do not stop a match.
    const SDL_Keycode with = found->second.first;
    if (with == SDLK_LCTRL && (press.modifiers & KMOD_CTRL) == 0) continue;
    if (with == SDLK_LALT && (press.modifiers & KMOD_ALT) == 0) continue;
    return id;
  }
  return -1;
}

bool helpOn() { return shortcutOn(shortcut::kHelpCtrlH) || shortcutOn(shortcut::kHelpF1); }

// Erases each shortcut press it handles. While leaveCover is set or help is open, it also erases
// every other press, so a covered screen receives no typing. Returns whether a quit press was
// among them.
bool takeShortcuts(std::vector<KeyPress>& presses, bool leaveCover) {
  bool quit = false;
  std::erase_if(presses, [&](const KeyPress& press) {
    const int id = shortcutOf(press);
    if (id == shortcut::kQuitCtrlW || id == shortcut::kQuitAltF4) quit = true;
    if (id == shortcut::kHelpCtrlH || id == shortcut::kHelpF1) {
      // One help, which either key opens and closes.
      const bool open = !helpOn();
      shortcutStates()[shortcut::kHelpCtrlH] = shortcutStates()[shortcut::kHelpF1] = open;
      return true;
    }
    if (id >= 0) {
      shortcutStates()[id] = !shortcutOn(id);
      return true;
    }
    return leaveCover || helpOn();
  });
  return quit;
}

bool shortcutOn(int id) {
  const auto found = shortcutStates().find(id);
  return found != shortcutStates().end() && found->second;
}

bool quitHonoured(bool exam) {
  return (shortcutOn(shortcut::kQuitCtrlW) || shortcutOn(shortcut::kQuitAltF4)) && quitAllowed(exam);
}

bool quitAllowed(bool exam) {
  if (exam) return false;
  const auto found = loadedConfig().find("examMode");
  return found == loadedConfig().end() || found->second != "1";
}

void stepScanlineIntensity(const FrameKeys& keys) {
  int& intensity = scanlineIntensity();
  if (keys.downOrPressed(SDL_SCANCODE_F9)) {
    if (intensity > 0) --intensity;
  } else if (keys.downOrPressed(SDL_SCANCODE_F10)) {
    if (intensity < kMaxScanlineIntensity) ++intensity;
  }
}

bool returnSubmitDue(const KeyPress& press, uint32_t now) {
  if (press.repeat || !isReturnKey(press)) return false;
  // The next allowed tick lives in the shared table, so the spacing carries across screens. A
  // value of 0 puts no limit on the first Return.
  uint32_t& next = shortcutNextTicks()[delay::kReturn];
  if (next != 0 && !tickAfter(now, next)) return false;
  // With a delay of 750, a submit at 1000 sets next to 1750. A press at 1750 is refused and one at
  // 1751 is accepted, because the comparison is strict.
  next = now + repeatDelay();
  return true;
}

bool pointInBox(float x, float y, const SDL_Rect& box) {
  return x >= static_cast<float>(box.x) && x <= static_cast<float>(box.x + box.w) &&
         y >= static_cast<float>(box.y) && y <= static_cast<float>(box.y + box.h);
}

// insideWindow latches, so only the first away frame writes an exit line and only the first frame
// back writes an entry line. With writeLines off, the latch never moves.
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
  // Also reached while checking is off, so turning the check off during an absence still writes
  // the entry line.
  if (writeLines && !watch.insideWindow) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f", (static_cast<float>(now) - watch.leftWindowAt) / 1000.0f);
    log += stamp + " - Entered the Window, out " + seconds + " secs.\n";
    watch.insideWindow = true;
  }
}

// Leaves loadedConfig as it is, so callers clear it themselves.
void resetFrameRulesForTests() {
  initGuiTables();
  scanlineIntensity() = 64;
}

}  // namespace qm
