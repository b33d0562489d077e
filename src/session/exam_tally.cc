#include "session/exam_tally.h"

#include <cmath>

#include "session/verdict_words.h"
#include "util/text.h"
#include "util/time_format.h"

namespace qm {

bool countsAsRight(const AnswerOutcome& outcome) { return outcome.right; }

bool countsForHiScores(const AnswerOutcome& outcome) { return !outcome.skipped && outcome.earned > 0; }

void countAnswer(ExamTally& tally, QuestionCount& count, const AnswerOutcome& outcome) {
  if (!count.done && !(outcome.skipped && outcome.askedAgain)) {
    count.done = true;
    ++tally.done;
    if (outcome.information) ++tally.information;
  }
  if (outcome.skipped != count.skipped) {
    count.skipped = outcome.skipped;
    tally.skipped += outcome.skipped ? 1 : -1;
  }
  if (countsAsRight(outcome) && !count.right) {
    count.right = true;
    ++tally.right;
  }
  tally.totalPoints += outcome.earned;
}

std::string formatProgressLine(const ExamTally& tally, int32_t questionCount, const RunTiming& timing) {
  const std::string count = std::to_string(questionCount);
  std::string line =
      std::to_string(tally.done) + "/" + count + " done (" + std::to_string(tally.right) + "/" + count + " right";
  if (tally.skipped > 0) line += ", " + std::to_string(tally.skipped) + " skipped";
  if (tally.information > 0) line += ", " + informationPages(tally.information);
  const int64_t milliseconds = (timing.end - timing.start) / 1'000'000;
  const double seconds = static_cast<double>(milliseconds) * 0.001;
  line += ") in " + formatDecimal(seconds, 2) + " secs...";
  if (std::round(seconds) > 59) line += " [" + formatElapsedTime(timing.start, timing.end) + "]";
  return line;
}

namespace {

// To the hundredth, halves away from zero, as both numbers of the points
// line show.
double toHundredths(double points) { return std::round(points * 100) / 100; }

}  // namespace

std::string formatPoints(double totalPoints, double gained) {
  std::string text = formatDecimal(toHundredths(totalPoints), 2) + "%";
  if (gained > 0) text += " (+" + formatDecimal(toHundredths(gained), 2) + "%)";
  return text;
}

}  // namespace qm
