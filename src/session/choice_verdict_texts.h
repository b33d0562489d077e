// The texts of a choice verdict, in the form of each front end: what its
// screen shows and what joins the report of the run. The exam engine writes
// them as its presentation says (ExamPresentation::reportForm).
//
// The terminal's verdict lists the options again, the right ones in
// brackets, a wrong choice marked in red. In exam mode a right option that
// the student did not choose shows on the screen without its brackets; with
// one option only (a flash card), its answer is shown unnumbered as the
// correct answer, on the screen only where the answer may show (not in an
// exam, nor with a class list), in the report always. In mental mode (flash
// cards) the options come without numbers and no verdict line is written.
//
// The window's verdict lists the options numbered, the right ones in
// brackets ("1.[a]") and a wrong choice marked (" Wrong!"), then the verdict
// line; in exam mode the screen shows a right option that the student did
// not choose without its brackets.
#pragma once

#include "questions/question_list.h"
#include "session/choice_verdict.h"
#include "session/verdict_words.h"

namespace qm {

/// The terminal's verdict, or a flash card's answer (`card`). The report's
/// text begins with an empty line, also for a card with nothing to choose,
/// whose verdict is nothing else. `terminalEntry`: the file's block has the
/// "--terminal" entry at "1".
VerdictTexts terminalChoiceTexts(const ChoiceVerdict& verdict, const Obj_Block& question, bool card,
                                 bool terminalEntry);

/// The window's verdict.
VerdictTexts windowChoiceTexts(const ChoiceVerdict& verdict);

/// An information page read, in the terminal's form: the page again with
/// kInformationVerdict (the report's text begins with an empty line).
VerdictTexts terminalInformationTexts(const Obj_Block& question);

/// An information page read, in the window's form: kInformationVerdict.
VerdictTexts windowInformationTexts();

}  // namespace qm
