#include "session/gui_exam_setup.h"

namespace qm {

GuiExamSetup makeGuiExamSetup() {
  GuiExamSetup setup;
  auto theme = colorThemes().find(currentThemeId());
  if (theme != colorThemes().end()) setup.closingColour = theme->second.background;
  return setup;
}

}  // namespace qm
