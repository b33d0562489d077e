// The verdict of a choice answer as a plain value: the options as they are
// listed, numbered and marked, and what the answer came to. Each front end
// writes it into texts of its own.
//
// An option is right when its text equals, byte for byte, one of the
// question's right options. The options are numbered as the student saw
// them, from 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/settings.h"
#include "questions/question_list.h"
#include "session/answer_outcome.h"

namespace qm {

/// One option as the verdict lists it.
struct OptionMark {
  std::string text;
  /// From 1, as the student saw it.
  int32_t number = 0;
  bool right = false;
  bool chosen = false;
  /// Shown as right on the screen: a right option, unless an exam keeps the
  /// right option that the student missed off the screen (the report always
  /// shows it).
  bool rightOnScreen = false;
};

struct ChoiceVerdict {
  AnswerOutcome outcome;
  std::vector<OptionMark> marks;
  /// The question had exactly one option.
  bool singleOption = false;
  /// The screen may show the answer: not in an exam, nor with a class list.
  bool keyOnScreen = false;
};

/// A question that has options and none of them wrong.
bool isFlashCard(const Obj_Block& question);

/// Judges option `chosen` (from 0; any index out of range means none) of
/// `options`, in the order the student saw them. What the screen may show
/// follows `run`. Leaves outcome.askedAgain to the engine.
ChoiceVerdict choiceVerdict(const Obj_Block& question, const std::vector<std::string>& options, int32_t chosen,
                            const RunSettings& run);

}  // namespace qm
