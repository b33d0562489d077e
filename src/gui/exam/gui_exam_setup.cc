#include "gui/exam/gui_exam_setup.h"

#include "gui/window_state.h"

namespace qm {

GuiExamSetup makeGuiExamSetup() {
  GuiExamSetup setup;
  // The theme every window starts in.
  setup.closingColour = WindowState().theme().backgroundColor;
  return setup;
}

}  // namespace qm
