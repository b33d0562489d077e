// The graphical exam runner as the session driver calls it.
//
// runGuiExam opens the program's window and runs the whole exam there on an
// exam engine: the introduction, every question on the choice or the
// written-answer screen with the verdict and the running points on the
// information screen after it (an information page on that screen alone),
// and a closing screen; in mental mode it shows the flash cards instead. The
// engine decides what comes back, counts, writes the reports and the closing
// text, and starts the uploads; the runner shows the results it returns. The
// runner owns the window and its renderer for the whole run and closes them
// before it returns. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "gui/exam/gui_exam_setup.h"
#include "gui/exam/window_texts.h"
#include "session/exam_presentation.h"
#include "session/exam_session.h"
#include "session/run_timing.h"

namespace qm {

/// How the window shows a run: see ExamPresentation.
inline constexpr ExamPresentation kWindowPresentation{
    .infoBesideClassList = true,
    .linkShown = false,
    .cardsKeepReport = false,
    .closingAlwaysInReport = false,
    .reportForm = ExamPresentation::ReportForm::kQuestionLog,
    .writtenLayout = kWindowWrittenLayout,
    .collapseTypedBlanks = true,
};

/// How the run in the window went, under the exam's run settings as they
/// were settled, from `state` (the class list and the start stamp); not run,
/// having asked nothing, when SDL, the window or the renderer could not be
/// set up (the caller then shuts SDL down and runs the exam in the
/// terminal). The introduction text is shown, and begins the report.
WindowRunEnd runGuiExam(const GuiExamSetup& setup, const LoadedExam& exam, RunTiming& timing, ExamRunState state);

/// runGuiExam with the default set-up, as the session's window run: when no
/// window could be made it shuts SDL down again.
WindowRunEnd runExamInWindow(const LoadedExam& exam, RunTiming& timing, ExamRunState state);

/// Why a run that was to open the window stops before its first question,
/// shown in a window of the default set-up until a key or a click (a student
/// started from a launcher sees no standard output); the window closes and
/// SDL shuts down again. Where no window can be made nothing shows: the
/// terminal has the same lines. The session's WindowStop.
void showStopInWindow(const std::string& why);

}  // namespace qm
