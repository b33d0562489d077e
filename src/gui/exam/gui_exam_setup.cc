#include "gui/exam/gui_exam_setup.h"

namespace qm {

GuiExamSetup makeGuiExamSetup() {
  GuiExamSetup setup;
  auto theme = colorThemes().find(currentThemeId());
  if (theme != colorThemes().end()) setup.closingColour = theme->second.backgroundColor;
  return setup;
}

}  // namespace qm
