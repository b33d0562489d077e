#include "gui/exam/gui_exam_runner.h"

namespace qm {

// The graphical exam front end replaces this body.
bool runGuiExam(GuiExamSetup&, ArgumentMap&, std::string&, std::string&, int32_t&, RunTiming&) { return false; }

}  // namespace qm
