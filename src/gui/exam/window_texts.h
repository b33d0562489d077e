// The window's texts of an exam: the layout of a written verdict. The texts
// that its screens and the report share (the question text, the choice
// verdict, the closing text) are the engine's (turn_texts.h,
// choice_verdict_texts.h, closing_texts.h). Constants; any thread.
#pragma once

#include "session/turn_texts.h"
#include "session/written_verdict_texts.h"

namespace qm {

/// The window spaces written verdicts on the screen, and keeps the report
/// tight.
inline constexpr WrittenLayout kWindowWrittenLayout{
    .skippedVerdictOnItsOwnLine = true,
    .blankLineAfterSkippedKey = true,
    .blankLineBeforeJudgedLinesInReport = false,
};

}  // namespace qm
