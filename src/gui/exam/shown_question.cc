#include "gui/exam/shown_question.h"

#include "gui/exam/window_texts.h"
#include "util/accents.h"

namespace qm {

std::string shownQuestionText(const ExamTurn& turn) {
  std::string student = turn.student;
  stripAccents(student);
  return questionTextFor(turn.question->text, student);
}

}  // namespace qm
