// The terminal's texts of an exam: the layout of a written verdict and what
// a key shows of a question asked as a card. The texts that both the screen
// and the report hold (the question page, the choice verdict, the lines
// after it) are the engine's (turn_texts.h, choice_verdict_texts.h).
#pragma once

#include <string>

#include "questions/question_list.h"
#include "session/written_verdict_texts.h"

namespace qm {

/// The terminal lays written verdicts out tight on the screen, and spaces
/// the report.
inline constexpr WrittenLayout kTerminalWrittenLayout{false, false, true};

/// What a key shows of a question asked with options or as a card: for a
/// card (`card`, mental mode) of a written question its text, then the
/// answer key of the question's expected lines; empty without such lines.
std::string cardAnswer(const Obj_Block& question, bool card);

}  // namespace qm
