// The tally of a run: questions done, right and skipped, information pages
// read, the total points, and the lines that show them after every question.
// The exam engine keeps one per run, with the same rules for both front ends.
// Each count is of questions, never of turns: a question that comes back is
// done once, right once, and skipped while its last answer was a skip.
// Plain values and functions; main thread only (the lines read the clock
// record).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "session/answer_outcome.h"
#include "session/run_timing.h"

namespace qm {

struct Obj_Block;

struct ExamTally {
  /// Questions answered, or left unanswered for good, and information pages
  /// read.
  int32_t done = 0;
  int32_t right = 0;
  /// Questions whose last answer was a skip.
  int32_t skipped = 0;
  /// Information pages read.
  int32_t information = 0;
  /// Percent of the whole exam.
  double totalPoints = 0;
};

/// Where one question stands in the tally.
struct QuestionCount {
  bool done = false;
  bool right = false;
  bool skipped = false;
};

/// Where each question of a run stands, by question.
using QuestionCounts = std::unordered_map<const Obj_Block*, QuestionCount>;

/// Whether an answer counts as right in the tally and its progress line:
/// its verdict called it right.
bool countsAsRight(const AnswerOutcome& outcome);

/// Whether an answer counts as right in the hi-scores of a class list: it
/// earned points when it was given. The hi-scores rank the students by what
/// they earned, so a written answer right in part counts there, and an
/// answer that comes back counts when it is answered again.
bool countsForHiScores(const AnswerOutcome& outcome);

/// Counts one judged answer to the question whose place is `count`, with its
/// outcome.askedAgain decided. The question is done once it was answered,
/// or skipped for good, or read as an information page; a skip that comes
/// back leaves it to be done.
void countAnswer(ExamTally& tally, QuestionCount& count, const AnswerOutcome& outcome);

/// "4/10 done (4/10 right, 1 skipped, 1 information page) in 35.27 secs..."
/// (the skipped and information parts only when above 0, and " [01:02]" once
/// the time, rounded, exceeds 59 seconds).
std::string formatProgressLine(const ExamTally& tally, int32_t questionCount, const RunTiming& timing);

/// "46.67%", with " (+6.67%)" when the question gained points: each to the
/// hundredth, halves away from zero (3.125 shows as 3.13).
std::string formatPoints(double totalPoints, double gained);

}  // namespace qm
