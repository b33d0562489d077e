/*
 * Plain functions over the choice screen's selection and strike flags. The two clearing functions
 * stop at the shorter vector, so extra entries of the longer one are left untouched. The digit
 * press and chosenOption keep at most one option selected.
 */
#include "gui/exam/option_marks.h"

namespace qm {

void unselectStruck(std::vector<bool>& selection, const std::vector<bool>& strikes) {
  for (size_t i = 0; i < selection.size() && i < strikes.size(); ++i) {
    if (strikes[i]) selection[i] = false;
  }
}

void unstrikeSelected(const std::vector<bool>& selection, std::vector<bool>& strikes) {
  for (size_t i = 0; i < selection.size() && i < strikes.size(); ++i) {
    if (selection[i]) strikes[i] = false;
  }
}

bool OptionClicks::acts(int place, int under) {
  // Only a later click of a series on the option acted on last is dropped; a first click always
  // acts and restarts the series.
  const bool again = place > 1 && under == option;
  option = under;
  return !again;
}

int chosenOption(const std::vector<bool>& selection) {
  // Walks from the end, so the last selected wins: {true, false, true} gives 2.
  for (size_t i = selection.size(); i > 0; --i) {
    if (selection[i - 1]) return static_cast<int>(i - 1);
  }
  return -1;
}

void applyDigitPress(const KeyPress& press, std::vector<bool>& selection, std::vector<bool>& strikes) {
  if (press.repeat) return;
  const int digit = pressedDigit(press);
  if (digit < 1 || static_cast<size_t>(digit) > selection.size()) return;
  const size_t option = static_cast<size_t>(digit) - 1;
  // The toggle is read before everything is cleared, so pressing the selected option's digit again
  // unselects it.
  const bool selected = !selection[option];
  selection.assign(selection.size(), false);
  selection[option] = selected;
  if (option < strikes.size()) strikes[option] = false;
}

}  // namespace qm
