// The graphical exam runner as the session driver calls it.
//
// runGuiExam opens the program's window and runs the whole exam there: the
// introduction, every question on the choice or the written-answer screen
// with the verdict and the running points on the information screen after
// it, the retries, the temporary and final reports, the grade and report
// uploads and a closing screen; in mental mode it shows the flash cards
// instead. It owns the window and its renderer for the whole run and closes
// them before it returns. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "config/argument_map.h"
#include "gui/exam/gui_exam_setup.h"
#include "session/run_timing.h"

namespace qm {

/// True when the graphical run took place; false, having asked nothing, when
/// SDL, the window or the renderer could not be set up (the caller then shuts
/// SDL down and runs the exam in the terminal). The introduction text is
/// shown, appended to reportText and then replaced by the closing text.
bool runGuiExam(GuiExamSetup& setup, ArgumentMap& args, std::string& reportText, std::string& introText,
                int32_t& questionCount, RunTiming& timing);

/// runGuiExam with the default set-up, as the session's window run: when no
/// window could be made it shuts SDL down again and answers false.
bool runExamInWindow(ArgumentMap& args, std::string& reportText, std::string& introText, int32_t& questionCount,
                     RunTiming& timing);

}  // namespace qm
