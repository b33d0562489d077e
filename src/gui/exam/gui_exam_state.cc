/*
 * Forwards the test reset to the question screens' process-wide capture bookkeeping.
 */
#include "gui/exam/gui_exam_state.h"

#include "gui/exam/question_frame.h"

namespace qm {

void resetGuiExamStateForTests() { resetQuestionFramesForTests(); }

}  // namespace qm
