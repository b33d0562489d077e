// The question of a turn as the window shows it: its text with the student's
// name (accents folded) before it, as the question screens show it and the
// window's report writes it. What else a screen shows of the question it
// reads from the turn itself. Plain function; main thread only.
#pragma once

#include <string>

#include "session/exam_engine.h"

namespace qm {

/// The text of `turn`'s question as questionTextFor writes it, for the
/// student whose turn it is.
std::string shownQuestionText(const ExamTurn& turn);

}  // namespace qm
