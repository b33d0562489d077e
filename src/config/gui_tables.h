// Shortcut, timing and key-help tables of the graphical screens.
//
// Keys are SDL keycodes (what the keyboard layout makes of a key) and times
// SDL ticks in milliseconds. Every table is fixed; a window keeps its own
// shortcut states (starting as startShortcutStates) and timers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm {

/// Shortcut id -> the two keys that form it: Left Ctrl or Left Alt (either
/// side) with a key, or F1 twice (id 5, F1 alone).
const std::map<int, std::pair<int, int>>& shortcutKeys();
/// Shortcut id -> on/off as a window starts: grid (1) and scanlines (2) on.
std::map<int, bool> startShortcutStates();
/// The shortcuts in the order a press is matched against them.
const std::vector<int>& shortcutIds();
/// The ids of the screens' delays that something reads.
namespace delay {
enum Id : int {
  /// Return's submit, whose timer a window keeps under this id.
  kReturn = 7,
};
}  // namespace delay

/// Milliseconds of a delay id (18 ids, 0 to 17); 0 for any other.
uint32_t delayMs(int id);

/// The key help shown by the graphical question screens.
const std::string& guiKeysHelpText();

}  // namespace qm
