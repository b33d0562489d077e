// The tally of a run: questions done, right and skipped, the total points,
// and the lines that show them after every question. The exam engine keeps
// one per run; the counting follows the front end's ExamRules. Plain values
// and functions; main thread only (the lines read the clock record).
#pragma once

#include <cstdint>
#include <string>

#include "session/answer_outcome.h"
#include "session/exam_rules.h"
#include "session/run_timing.h"

namespace qm {

struct ExamTally {
  int32_t done = 0;
  int32_t right = 0;
  int32_t skipped = 0;
  /// Percent of the whole exam.
  double totalPoints = 0;
};

/// Whether an answer counts as right in the tally and its progress line:
/// its verdict called it right.
bool countsAsRight(const AnswerOutcome& outcome);

/// Whether an answer counts as right in the hi-scores of a class list: it
/// earned points when it was given. The hi-scores rank the students by what
/// they earned, so a written answer right in part counts there, and an
/// answer that comes back counts when it is answered again.
bool countsForHiScores(const AnswerOutcome& outcome);

/// Counts one judged answer, whose outcome.askedAgain is decided.
void countAnswer(ExamTally& tally, const AnswerOutcome& outcome, const ExamRules& rules, bool examMode);

/// Counts a question that was shown with nothing to answer: done and skipped.
void countPassedOver(ExamTally& tally);

/// A pass over the questions that came back begins.
void countNewPass(ExamTally& tally, const ExamRules& rules);

/// "4/10 done (4/10 right, 1 skipped) in 35.27 secs..." (the skipped part
/// only when `skipped` is above 0, and " [01:02]" once the time, rounded,
/// exceeds 59 seconds).
std::string formatProgressLine(int32_t done, int32_t right, int32_t skipped, int32_t questionCount,
                               const RunTiming& timing);

/// "46.67%", with " (+6.67%)" when the question gained points.
std::string formatPoints(double totalPoints, double gained, ExamRules::GainRounding rounding);

}  // namespace qm
