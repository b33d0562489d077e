/*
 * Tells whether a parsed question asks nothing, and lists its right and wrong options in file
 * order. That order comes from rightInFileOrder, whose flags say which of the two lists gives the
 * next option.
 */
#include "questions/question_list.h"

#include <algorithm>
#include <utility>

namespace qm {

bool isInformationPage(const Obj_Block& question) {
  // A question with no text is never an information page, even when it has no options.
  if (question.text.empty() || !question.rightOptions.empty() || !question.wrongOptions.empty()) return false;
  return std::none_of(question.writtenAnswers.begin(), question.writtenAnswers.end(),
                      [](const std::vector<std::string>& line) { return !line.empty(); });
}

std::vector<std::string> optionsInFileOrder(const Obj_Block& question, std::vector<bool>* rightFlags) {
  const size_t count = question.rightOptions.size() + question.wrongOptions.size();
  std::vector<std::string> options;
  options.reserve(count);
  std::vector<bool> flags;
  flags.reserve(count);
  size_t right = 0, wrong = 0;
  auto take = [&](bool isRight) {
    options.push_back(isRight ? question.rightOptions[right++] : question.wrongOptions[wrong++]);
    flags.push_back(isRight);
  };
  // A flag whose list is already used up is skipped. Example: flags true,false,false with one
  // right and one wrong option give right then wrong, and the third flag adds nothing.
  for (size_t i = 0; i < question.rightInFileOrder.size(); ++i) {
    const bool isRight = question.rightInFileOrder[i];
    if (isRight ? right < question.rightOptions.size() : wrong < question.wrongOptions.size()) take(isRight);
  }
  while (right < question.rightOptions.size()) take(true);
  while (wrong < question.wrongOptions.size()) take(false);
  if (rightFlags != nullptr) *rightFlags = std::move(flags);
  return options;
}

}  // namespace qm
