/*
 * Judges a choice answer against the question's right options and builds the per-option marks that
 * each front end turns into its own texts. choiceVerdict fills the outcome first (flash card, no
 * options, skipped, right, points earned). It then walks the options in the order the student saw
 * them, marking each as right, chosen, and shown as right on the screen.
 */
#include "session/choice_verdict.h"

#include <algorithm>

namespace qm {

namespace {

bool isRightOption(const Obj_Block& question, const std::string& option) {
  return std::find(question.rightOptions.begin(), question.rightOptions.end(), option) != question.rightOptions.end();
}

}  // namespace

bool isFlashCard(const Obj_Block& question) {
  return !question.rightOptions.empty() && question.wrongOptions.empty();
}

ChoiceVerdict choiceVerdict(const Obj_Block& question, const std::vector<std::string>& options, int32_t chosen,
                            const RunSettings& run) {
  const bool examMode = run.examMode;
  ChoiceVerdict verdict;
  verdict.singleOption = options.size() == 1;
  verdict.keyOnScreen = !examMode && !classListInUse(run);
  AnswerOutcome& outcome = verdict.outcome;
  outcome.flashCard = isFlashCard(question);
  outcome.withoutOptions = options.empty();
  // Any index below 0, or at or past the end, is a skip and leaves right false; with 3 options,
  // both -1 and 3 are skips.
  const bool listed = chosen >= 0 && chosen < static_cast<int32_t>(options.size());
  outcome.skipped = !listed;
  if (listed) outcome.right = isRightOption(question, options[static_cast<size_t>(chosen)]);
  if (outcome.right) outcome.earned = question.points;

  for (size_t i = 0; i < options.size(); ++i) {
    OptionMark mark;
    mark.text = options[i];
    mark.number = static_cast<int32_t>(i) + 1;
    mark.right = isRightOption(question, mark.text);
    mark.chosen = static_cast<int32_t>(i) == chosen;
    // In exam mode only a right option the student chose shows as right; outside exams every right
    // option does.
    mark.rightOnScreen = mark.right && (mark.chosen || !examMode);
    verdict.marks.push_back(std::move(mark));
  }
  return verdict;
}

}  // namespace qm
