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
/// The ids of the screens' delays that something reads.
namespace delay {
enum Id : int {
  /// The shortcuts' poll, Return's submit (whose timer sits under this id in
  /// shortcutNextTicks) and a typed line break.
  kReturn = 7,
  /// The text area's repeating keys.
  kBackspace = 8,
  kDelete = 9,
  kSideways = 10,
  kVertical = 11,
  /// The text area's Right Alt characters, each its own key-repeat id.
  kAltGrAt = 12,
  kAltGrOpenBracket = 14,
  kAltGrCloseBracket = 15,
  kAltGrOpenBrace = 16,
  kAltGrCloseBrace = 17,
};
}  // namespace delay

/// Milliseconds of a delay id (18 ids, 0 to 17); 0 for any other.
uint32_t delayMs(int id);

struct AltGrCharacter {
  int scancode;
  std::string text;
};
/// Delay id (the key's repeat) -> key typed with Right Alt.
const std::map<int, AltGrCharacter>& altGrCharacters();

/// The key help shown by the graphical question screens.
const std::string& guiKeysHelpText();

/// Resets the changeable tables (states and next ticks) to their start values.
void initGuiTables();

}  // namespace qm
