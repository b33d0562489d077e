// The terminal's texts of an exam: the question page, the verdict of a
// choice answer, the layout of a written verdict and the lines that close a
// question. They read the run settings and loadedConfig; main thread only.
//
// A choice verdict lists the options again, the right ones in brackets, a
// wrong choice marked in red. In exam mode a right option that the student
// did not choose shows on the screen without its brackets; with one option
// only, its answer is shown as the correct answer, on the screen only where
// the answer may show (not in an exam, nor with a class list), in the report
// always. In mental mode (flash cards) the options come without numbers and
// no verdict line is written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "questions/question_list.h"
#include "session/choice_verdict.h"
#include "session/exam_engine.h"
#include "session/verdict_words.h"
#include "session/written_verdict_texts.h"

namespace qm {

/// The terminal lays written verdicts out tight on the screen, and spaces
/// the report.
inline constexpr WrittenLayout kTerminalWrittenLayout{false, false, true};

/// The question text with its `options`, as shown, numbered (a flash card
/// lists none).
std::string questionPage(const Obj_Block& question, const std::vector<std::string>& options);

/// What a key shows of a question asked as a card: in mental mode a written
/// question's text, then the answer key of its expected lines; empty for
/// other questions.
std::string cardAnswer(const Obj_Block& question);

/// The verdict of a choice answer. The report's text begins with an empty
/// line, also for a question without options, whose verdict is nothing else.
VerdictTexts terminalChoiceTexts(const ChoiceVerdict& verdict, const Obj_Block& question);

/// After a verdict, the question's information and link where the turn
/// shows them.
std::string infoAndLink(const ExamTurn& turn);

}  // namespace qm
