// Shortcut, timing and key-help tables of the graphical screens.
//
// Keys are SDL keycodes (what the keyboard layout makes of a key) and times
// SDL ticks in milliseconds. The graphical screens change shortcutStates and
// shortcutNextTicks; everything else is fixed after start-up. Main thread
// only.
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
/// Shortcut id -> on/off; grid (1) and scanlines (2) start on.
std::map<int, bool>& shortcutStates();
/// The shortcuts in the order a press is matched against them.
const std::vector<int>& shortcutIds();
/// Timer id -> tick before which it does not act again (Return's, under
/// delay::kReturn).
std::map<int, uint32_t>& shortcutNextTicks();
/// The ids of the screens' delays that something reads.
namespace delay {
enum Id : int {
  /// Return's submit, whose timer sits under this id in shortcutNextTicks.
  kReturn = 7,
};
}  // namespace delay

/// Milliseconds of a delay id (18 ids, 0 to 17); 0 for any other.
uint32_t delayMs(int id);

/// The key help shown by the graphical question screens.
const std::string& guiKeysHelpText();

/// Resets the changeable tables (states and next ticks) to their start values.
void initGuiTables();

}  // namespace qm
