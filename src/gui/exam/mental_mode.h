// The mental-mode run of the graphical exam: every question as two flash
// cards, the question (with its options) and then the answer. Nothing is
// chosen, typed, scored, counted or saved. A quit on either card ends the
// program. Main thread only.
#pragma once

#include <string>

#include "gui/exam/gui_question.h"
#include "gui/gui_window.h"
#include "session/exam_engine.h"

namespace qm {

struct MentalCards {
  /// The question text, a blank line and the options, none in brackets.
  std::string question;
  /// The question text, a blank line, the answer key and the options, the
  /// first right one in brackets (outside exam mode).
  std::string answer;
};

/// The two cards of a question whose text already carries the student's name.
MentalCards mentalModeCards(const GuiQuestion& question);

/// Waits at most 750 ms while Return or the second Return key is held, then
/// drops whatever the held key typed, so the next card is not closed unseen.
void waitForEnterRelease();

/// Shows the two cards of every question that `engine` hands out, each the
/// record of `questions` under its key in `keys`.
void runMentalModeGui(const GuiQuestionMap& questions, const GuiQuestionKeys& keys, ExamEngine& engine,
                      GuiWindow& window);

}  // namespace qm
