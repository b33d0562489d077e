/*
 * Passes the turn's question text and its student to questionTextFor.
 */
#include "gui/exam/shown_question.h"

#include "gui/exam/window_texts.h"

namespace qm {

std::string shownQuestionText(const ExamTurn& turn) { return questionTextFor(turn.question->text, turn.student); }

}  // namespace qm
