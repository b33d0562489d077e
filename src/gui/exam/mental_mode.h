// The mental-mode run of the graphical exam: every question as two flash
// cards, the question (with its options) and then the answer. Nothing is
// chosen, typed or scored, and the window keeps no report of the cards. A
// quit on either card ends the run. Main thread only.
#pragma once

#include <string>

#include "gui/gui_window.h"
#include "session/exam_engine.h"

namespace qm {

struct MentalCards {
  /// The question text, a blank line and the options, none in brackets.
  std::string question;
  /// The question text, a blank line, the answer key and the options, the
  /// first right one in brackets.
  std::string answer;
};

/// The two cards of `turn`'s question, its text with the student's name.
MentalCards mentalModeCards(const ExamTurn& turn);

/// Waits at most 750 ms while Return or the second Return key is held, then
/// drops whatever the held key typed, so the next card is not closed unseen;
/// on the clock and the input of the window `loop` runs.
void waitForEnterRelease(WindowLoop& loop);

/// Shows the two cards of every question that `engine` hands out and
/// records each; a quit on either card says "Goodbye!!!" and ends the run
/// there, else the run ends as the engine says, with its closing text.
void runMentalModeGui(ExamEngine& engine, GuiWindow& window);

}  // namespace qm
