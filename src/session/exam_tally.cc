#include "session/exam_tally.h"

#include <cmath>

#include "util/text.h"
#include "util/time_format.h"

namespace qm {

bool countsAsRight(const AnswerOutcome& outcome) { return outcome.right; }

bool countsForHiScores(const AnswerOutcome& outcome) { return !outcome.skipped && outcome.earned > 0; }

void countAnswer(ExamTally& tally, const AnswerOutcome& outcome, const ExamRules& rules, bool examMode) {
  bool done = true;
  if (outcome.skipped) {
    done = rules.skippedDone == ExamRules::SkippedDone::kOutsideExams ? !examMode || outcome.flashCard
                                                                       : !outcome.askedAgain;
  }
  if (done) ++tally.done;
  if (outcome.skipped && (rules.skippedCount == ExamRules::SkippedCount::kEachPass || outcome.askedAgain ||
                          outcome.withoutOptions))
    ++tally.skipped;
  if (countsAsRight(outcome)) ++tally.right;
  tally.totalPoints += outcome.earned;
}

void countPassedOver(ExamTally& tally) {
  ++tally.done;
  ++tally.skipped;
}

void countNewPass(ExamTally& tally, const ExamRules& rules) {
  if (rules.skippedCount == ExamRules::SkippedCount::kEachPass) tally.skipped = 0;
}

std::string formatProgressLine(int32_t done, int32_t right, int32_t skipped, int32_t questionCount,
                               const RunTiming& timing) {
  const std::string count = std::to_string(questionCount);
  std::string line = std::to_string(done) + "/" + count + " done (" + std::to_string(right) + "/" + count + " right";
  if (skipped > 0) line += ", " + std::to_string(skipped) + " skipped";
  const int64_t milliseconds = (timing.end - timing.start) / 1'000'000;
  const double seconds = static_cast<double>(milliseconds) * 0.001;
  line += ") in " + formatDecimal(seconds, 2) + " secs...";
  if (std::round(seconds) > 59) line += " [" + formatElapsedTime(timing.start, timing.end) + "]";
  return line;
}

std::string formatPoints(double totalPoints, double gained, ExamRules::GainRounding rounding) {
  std::string text = formatDecimal(totalPoints, 2) + "%";
  if (gained > 0) {
    const double shown =
        rounding == ExamRules::GainRounding::kHalfAwayFromZero ? std::round(gained * 100) / 100 : gained;
    text += " (+" + formatDecimal(shown, 2) + "%)";
  }
  return text;
}

}  // namespace qm
