#include "session/shown_options.h"

#include "util/clock_seeded_shuffle.h"

namespace qm {

ShownOptions shownOptions(const Obj_Block& question, bool shuffleOptions, const Clocks& clocks) {
  ShownOptions shown;
  if (!shuffleOptions || question.wrongOptions.empty()) {
    shown.texts = optionsInFileOrder(question, &shown.right);
    return shown;
  }
  // The texts and their flags move together: the shuffle is drawn over the
  // positions, which swaps exactly as a shuffle of the texts would.
  std::vector<size_t> order(question.rightOptions.size() + question.wrongOptions.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  clockSeededShuffle(order, clocks);
  const size_t rightCount = question.rightOptions.size();
  shown.texts.reserve(order.size());
  shown.right.reserve(order.size());
  for (const size_t at : order) {
    const bool isRight = at < rightCount;
    shown.texts.push_back(isRight ? question.rightOptions[at] : question.wrongOptions[at - rightCount]);
    shown.right.push_back(isRight);
  }
  return shown;
}

}  // namespace qm
