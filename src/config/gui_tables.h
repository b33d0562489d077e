// Shortcut, timing and key-help tables of the graphical screens.
//
// Keys are SDL scancodes and times SDL ticks in milliseconds. The graphical
// screens change shortcutStates and shortcutNextTicks; everything else is
// fixed after start-up. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm {

/// Shortcut id -> the two keys that form it (id 5 is F1 twice).
const std::map<int, std::pair<int, int>>& shortcutKeys();
/// Shortcut id -> on/off; grid (1) and scanlines (2) start on.
std::map<int, bool>& shortcutStates();
/// The shortcuts the screens check every frame, in order.
const std::vector<int>& shortcutIds();
/// Shortcut id -> tick before which it does not act again.
std::map<int, uint32_t>& shortcutNextTicks();
/// Id -> delay in milliseconds (18 entries).
const std::map<int, uint32_t>& guiDelays();

struct AltGrCharacter {
  int scancode;
  std::string text;
};
/// Id (also its key-repeat id in guiDelays) -> key typed with Right Alt.
const std::map<int, AltGrCharacter>& altGrCharacters();

/// The key help shown by the graphical question screens.
const std::string& guiKeysHelpText();

/// Resets the changeable tables (states and next ticks) to their start values.
void initGuiTables();

}  // namespace qm
