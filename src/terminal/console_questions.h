// The terminal front end of an exam: the questions asked one after another
// in the terminal, and the end of the run there.
//
// For every question that the exam engine hands out it waits for a key,
// clears the screen, shows the question with its numbered options, reads one
// option key or a typed answer, hands it to the engine and shows the verdict
// with the points and progress lines that the engine returns; the engine's
// report of the run keeps the text of these pages, and its temporary copy is
// written once a recorded answer is shown. An information page is shown and,
// at a key, read. A picture of a question that cannot be read is named on
// its page, as the window names it.
//
// A question with ten options or more takes the option's number typed and
// handed in with Enter; fewer take one digit key. The pages are written as
// the terminal takes them (console_screen.h): a screenful at a time, and in
// an exam a page that waits for a key takes none in its first half second.
//
// End of standard input in any wait ends the run as ":q!" does: the question
// it was on is not recorded. Main thread only; keys come from the screen's
// KeySource (console_keys.h): the terminal's own in a run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "questions/loaded_exam.h"
#include "session/exam_engine.h"
#include "session/exam_presentation.h"
#include "session/run_timing.h"
#include "terminal/console_screen.h"
#include "terminal/terminal_texts.h"

namespace qm {

/// How the terminal shows a run: see ExamPresentation.
inline constexpr ExamPresentation kTerminalPresentation{
    .infoBesideClassList = false,
    .linkShown = true,
    .cardsKeepReport = true,
    .closingAlwaysInReport = true,
    .reportForm = ExamPresentation::ReportForm::kScreenText,
    .writtenLayout = kTerminalWrittenLayout,
    .collapseTypedBlanks = false,
};

/// What a front end that shows no pictures says of the one a question names:
/// why it cannot be read (as pictureReadError says it), or nothing when it
/// reads.
using PictureCheck = std::function<std::string(const std::string& path)>;

/// Asks the engine's questions on `screen`, which shows the run's opening
/// lines, until none is left or the run is ended; `pictureCheck`, when
/// given, names a picture that cannot be read.
void runConsoleQuestions(ExamEngine& engine, ConsoleScreen& screen, const PictureCheck& pictureCheck = {});

/// `opening`, the run's opening lines, with a note before its "Ready!" on
/// each of `questions` whose options an 80x24 terminal cannot show at once.
std::string withManyOptionsNotes(std::string opening, const QuestionList& questions);

/// The terminal run of `exam` under its run settings, from `state` (the
/// class list and the start stamp): on a cleared screen, the line that says
/// the window failed (windowUnavailable) and the introduction, which begins
/// the report; the exam's questions; then the closing lines (the hi-scores
/// first with a class list), the final report and the uploads. Keys come
/// from `keys`: the terminal's own (terminalKey) in a run.
std::optional<FinalReport> runExamInTerminal(const LoadedExam& exam, RunTiming& timing, ExamRunState state,
                                             const PictureCheck& pictureCheck, const KeySource& keys);

}  // namespace qm
