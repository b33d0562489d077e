// How the choice screen marks its options, selected or struck, as plain functions of
// the flags and the key presses.
//
// One option at most is selected; struck options (crossed out with the right
// button) are never selected at the same time.
#pragma once

#include <vector>

#include "gui/key_press.h"

namespace qm {

/// Every struck option loses its selection.
void unselectStruck(std::vector<bool>& selection, const std::vector<bool>& strikes);
/// Every selected option loses its strike.
void unstrikeSelected(const std::vector<bool>& selection, std::vector<bool>& strikes);

/// The clicks of one multiple click (a double click, a habit in a lab) on an
/// option act once: its first click acts on the option under it, and its
/// later clicks on that same option do nothing. A click on another option,
/// or a single click later, acts as ever.
struct OptionClicks {
  /// The option the multiple click under way acted on last; -1 for none.
  int option = -1;
  /// Whether a click, the `place`-th of its multiple click (see
  /// ButtonClick::place), over option `under` (-1 for none) acts.
  bool acts(int place, int under);
};

/// The answer: the last selected option, or -1 for none (a skip).
int chosenOption(const std::vector<bool>& selection);

/// One press of a digit (see pressedDigit: the number row, the keypad with
/// Num Lock on, or the key that types the digit): the option of that number
/// (1 to 9; options from 10 on have no key) is toggled alone and loses its
/// strike. Each fresh press toggles once, however quickly one follows
/// another; a key held down does not repeat. Any other press does nothing.
void applyDigitPress(const KeyPress& press, std::vector<bool>& selection, std::vector<bool>& strikes);

}  // namespace qm
