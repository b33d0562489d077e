#include "gui/exam/frame_rules.h"

#include <cstdio>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/input_state.h"
#include "questions/config_section.h"

namespace qm {

namespace {

constexpr int kF9 = 66;
constexpr int kF10 = 67;
constexpr int kMaxScanlineIntensity = 192;

bool tickAfter(uint32_t now, uint32_t due) { return static_cast<int32_t>(now) > static_cast<int32_t>(due); }

uint32_t repeatDelay() { return guiDelays().at(7); }

}  // namespace

int& scanlineIntensity() {
  static int intensity = 64;
  return intensity;
}

bool shortcutKeyHeld(const uint8_t* keys, int scancode) {
  const int side = scancode & ~4;
  if (side == scancode::kLeftCtrl)
    return isKeyDown(keys, scancode::kLeftCtrl) || isKeyDown(keys, scancode::kRightCtrl);
  if (side == scancode::kLeftAlt) return isKeyDown(keys, scancode::kLeftAlt) || isKeyDown(keys, scancode::kRightAlt);
  return isKeyDown(keys, scancode);
}

void pollShortcuts(const uint8_t* keys, uint32_t now, int initialDelayMs) {
  for (int id : shortcutIds()) {
    uint32_t& next = shortcutNextTicks()[id];
    if (next == 0) next = now + static_cast<uint32_t>(initialDelayMs);
    if (!tickAfter(now, next)) continue;
    next = now + repeatDelay();
    const auto found = shortcutKeys().find(id);
    if (found == shortcutKeys().end()) continue;
    if (shortcutKeyHeld(keys, found->second.first) && shortcutKeyHeld(keys, found->second.second)) {
      shortcutStates()[id] = !shortcutOn(id);
    }
  }
}

bool shortcutPollDue(uint32_t now) {
  for (int id : shortcutIds()) {
    const auto found = shortcutNextTicks().find(id);
    if (found != shortcutNextTicks().end() && found->second != 0 && tickAfter(now, found->second)) return true;
  }
  return false;
}

bool shortcutOn(int id) {
  const auto found = shortcutStates().find(id);
  return found != shortcutStates().end() && found->second;
}

bool quitHonoured() {
  return (shortcutOn(shortcut::kQuitCtrlW) || shortcutOn(shortcut::kQuitAltF4)) && quitAllowed();
}

bool quitAllowed() {
  if (runSettings().examMode) return false;
  const auto found = loadedConfig().find("examMode");
  return found == loadedConfig().end() || found->second != "1";
}

void stepScanlineIntensity(const uint8_t* keys) {
  int& intensity = scanlineIntensity();
  if (isKeyDown(keys, kF9)) {
    if (intensity > 0) --intensity;
  } else if (isKeyDown(keys, kF10)) {
    if (intensity < kMaxScanlineIntensity) ++intensity;
  }
}

bool returnSubmitDue(const FrameKeys& keys, uint32_t now) {
  if (!keys.acts(scancode::kReturn)) return false;
  uint32_t& next = shortcutNextTicks()[shortcut::kReturnTimer];
  if (next != 0 && !tickAfter(now, next)) return false;
  next = now + repeatDelay();
  return true;
}

bool returnKeyDown(const uint8_t* keys) {
  return isKeyDown(keys, scancode::kReturn) || isKeyDown(keys, scancode::kReturn2);
}

bool pointInBox(float x, float y, const SDL_Rect& box) {
  return x >= static_cast<float>(box.x) && x <= static_cast<float>(box.x + box.w) &&
         y >= static_cast<float>(box.y) && y <= static_cast<float>(box.y + box.h);
}

bool watchWindowLeave(WindowLeaveWatch& watch, bool checking, bool away, bool writeLines, uint32_t now,
                      const std::string& stamp, std::string& log) {
  if (checking && away) {
    if (writeLines && watch.insideWindow) {
      watch.leftWindowAt = static_cast<float>(now);
      log += stamp + " - Exited the Window.\n";
      watch.insideWindow = false;
    }
    return true;
  }
  if (writeLines && !watch.insideWindow) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%f", (static_cast<float>(now) - watch.leftWindowAt) / 1000.0f);
    log += stamp + " - Entered the Window, out " + seconds + " secs.\n";
    watch.insideWindow = true;
  }
  return false;
}

void resetFrameRulesForTests() {
  initGuiTables();
  scanlineIntensity() = 64;
}

}  // namespace qm
