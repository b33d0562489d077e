// The selection and strike rules of the choice screen, as plain functions of
// the flags, the keys and the tick.
//
// One option at most is selected; struck options (crossed out with the right
// button) are never selected at the same time. optionKeyTicks paces the
// digit keys: one map for all choice screens for the life of the process.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/input_state.h"

namespace qm {

/// Key name ("1", "2", ...) -> tick of that digit's last toggle.
std::map<std::string, uint32_t>& optionKeyTicks();

/// How long a held digit key waits before it toggles its option again.
inline constexpr uint32_t kDigitRepeatMs = 250;

/// Every struck option loses its selection.
void unselectStruck(std::vector<bool>& selection, const std::vector<bool>& strikes);
/// Every selected option loses its strike.
void unstrikeSelected(const std::vector<bool>& selection, std::vector<bool>& strikes);

/// The answer: the last selected option, or -1 for none (a skip).
int chosenOption(const std::vector<bool>& selection);

/// The digit keys of one frame: the option whose digit (1 to 9; options from
/// 10 on have no key) was pressed this frame or is held, without Shift, Ctrl
/// or Alt, and was not toggled in the last 250 ms, is toggled alone and
/// loses its strike. A digit held since the screen began does nothing until
/// it is let go and pressed again.
void applyDigitKeys(const FrameKeys& keys, uint32_t now, std::vector<bool>& selection, std::vector<bool>& strikes);

}  // namespace qm
