#include "gui/exam/gui_exam_state.h"

#include "config/color_themes.h"
#include "gui/exam/answer_screen.h"
#include "gui/exam/frame_rules.h"
#include "gui/exam/question_frame.h"
#include "gui/exam/theme_keys.h"

namespace qm {

void resetGuiExamStateForTests() {
  resetFrameRulesForTests();
  initColorThemes();
  resetThemeKeysForTests();
  resetQuestionFramesForTests();
  answerFontSize() = 27;
}

}  // namespace qm
