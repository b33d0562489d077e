// The graphical exam runner as the session driver calls it.
//
// It runs the whole exam in the program's window: the introduction, the
// questions (or the flash cards of mental mode), the temporary and final
// reports and, outside mental mode, the uploads. Main thread only.
//
// Until the graphical exam front end is built, runGuiExam answers false, as
// when no window can be made, and the session runs in the terminal.
#pragma once

#include <cstdint>
#include <string>

#include "app/argument_map.h"
#include "session/gui_exam_setup.h"
#include "session/run_timing.h"

namespace qm {

/// True when the graphical run took place; false, having asked nothing, when
/// SDL, the window or the renderer could not be set up (the caller then shuts
/// SDL down and runs the exam in the terminal).
bool runGuiExam(GuiExamSetup& setup, ArgumentMap& args, std::string& reportText, std::string& introText,
                int32_t& questionCount, RunTiming& timing);

}  // namespace qm
