// The mental-mode run of the graphical exam: every question as two flash
// cards, the question (with its options) and then the answer. Nothing is
// chosen, typed, scored, counted or saved; only the first cards' texts go to
// the session's report text. A quit on either card ends the program.
// Main thread only.
#pragma once

#include <string>

#include "gui/exam/gui_exam_setup.h"
#include "gui/exam/gui_question.h"
#include "gui/gui_window.h"

namespace qm {

struct MentalCards {
  /// The question text, a blank line and the options, none in brackets.
  std::string question;
  /// The question text, a blank line, the answer key and the options, the
  /// first right one in brackets.
  std::string answer;
};

/// The two cards of a question whose text already carries the student's name.
MentalCards mentalModeCards(const GuiQuestion& question);

/// Waits at most 750 ms while Return or the second Return key is held, then
/// drops whatever the held key typed, so the next card is not closed unseen.
void waitForEnterRelease();

/// Shows the two cards of every question of setup.questions, in key order.
void runMentalModeGui(GuiExamSetup& setup, GuiWindow& window, std::string& sessionReport, std::string& intro);

}  // namespace qm
