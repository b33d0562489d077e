// The texts of a written verdict: the screen form, which the front end shows
// after the answer, and the report form, which joins the report of the run
// (the lines as typed, then the verdict). Both front ends word a verdict the
// same; they lay it out apart, each with its own WrittenLayout.
//
// The screen shows the typed lines again, those that matched after ">>> " and
// the others after " -> " unless the answer is right, then the verdict and,
// where the screen may show it, the answer key; the report holds the key in
// every case. A skipped answer says that it comes back when the verdict
// promises it (AnswerOutcome::retryPromised). Pure; any thread.
#pragma once

#include "session/verdict_words.h"
#include "session/written_verdict.h"

namespace qm {

struct WrittenLayout {
  /// "Don't you even try?" starts a line of its own on the screen.
  bool skippedVerdictOnItsOwnLine = false;
  /// A blank line follows the key under a skipped answer on the screen.
  bool blankLineAfterSkippedKey = false;
  /// A blank line parts the typed lines from the judged ones in the report.
  bool blankLineBeforeJudgedLinesInReport = false;
};

/// Nothing but the typed lines for a quit.
VerdictTexts writtenVerdictTexts(const WrittenVerdict& verdict, const WrittenLayout& layout);

}  // namespace qm
