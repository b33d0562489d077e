#include "session/exam_tally.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

constexpr int64_t kMs = 1000000;

TEST(ExamTallyTest, ProgressLines) {
  RunTiming t{1'000'000'000, 36'271'999'999};
  EXPECT_EQ(formatProgressLine(4, 4, 0, 10, t), "4/10 done (4/10 right) in 35.27 secs...");
  EXPECT_EQ(formatProgressLine(5, 4, 1, 10, {0, 41'000'000'000}), "5/10 done (4/10 right, 1 skipped) in 41.0 secs...");
  EXPECT_EQ(formatProgressLine(1, 0, 0, 2, {0, 59'499'000'000}), "1/2 done (0/2 right) in 59.50 secs...");
  EXPECT_EQ(formatProgressLine(1, 0, 0, 2, {0, 59'500'000'000}), "1/2 done (0/2 right) in 59.50 secs... [01:00]");
  const struct {
    int32_t done, right, skipped, count;
    int64_t elapsedMs;
    const char* expected;
  } cases[] = {
      {4, 4, 0, 5, 41250, "4/5 done (4/5 right) in 41.25 secs..."},
      {2, 1, 2, 3, 5007, "2/3 done (1/3 right, 2 skipped) in 5.01 secs..."},
      {7, 5, 0, 5, 59499, "7/5 done (5/5 right) in 59.50 secs..."},
      {1, 1, 0, 2, 3723000, "1/2 done (1/2 right) in 3723.0 secs... [01:02:03]"},
  };
  for (const auto& c : cases) {
    RunTiming timing{5000 * kMs, 5000 * kMs + c.elapsedMs * kMs + 999999};
    EXPECT_EQ(formatProgressLine(c.done, c.right, c.skipped, c.count, timing), c.expected);
  }
}

TEST(ExamTallyTest, PointsWithEachRoundingOfTheGain) {
  using Rounding = ExamRules::GainRounding;
  const struct {
    double total, gained;
    Rounding rounding;
    const char* expected;
  } cases[] = {
      {40, 0, Rounding::kHalfAwayFromZero, "40.0%"},
      {46.666666, 6.666666, Rounding::kHalfAwayFromZero, "46.67% (+6.67%)"},
      {0.005, 0.005, Rounding::kHalfAwayFromZero, "0.01% (+0.01%)"},
      {80, 20, Rounding::kAsPrinted, "80.0% (+20.0%)"},
      {33.333333, 0, Rounding::kAsPrinted, "33.33%"},
      // A thirty-second of the exam: printing rounds the half to even.
      {3.125, 3.125, Rounding::kHalfAwayFromZero, "3.12% (+3.13%)"},
      {3.125, 3.125, Rounding::kAsPrinted, "3.12% (+3.12%)"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatPoints(c.total, c.gained, c.rounding), c.expected) << c.expected;
}

// The tally counts the verdicts that said right; the hi-scores count the
// answers that earned points, so an answer right in part counts there only.
TEST(ExamTallyTest, RightIsCountedOneWayForTheTallyAndAnotherForTheHiScores) {
  const struct {
    const char* what;
    AnswerOutcome outcome;
    bool tally, hiScores;
  } cases[] = {
      {"right", {.right = true, .earned = 20}, true, true},
      {"right in part", {.earned = 10}, false, true},
      {"right, worth nothing", {.right = true}, true, false},
      {"wrong", {}, false, false},
      {"skipped", {.skipped = true}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countsAsRight(c.outcome), c.tally) << c.what;
    EXPECT_EQ(countsForHiScores(c.outcome), c.hiScores) << c.what;
  }
}

TEST(ExamTallyTest, AQuestionPassedOverIsDoneAndSkipped) {
  ExamTally tally;
  countPassedOver(tally);
  EXPECT_EQ(tally.done, 1);
  EXPECT_EQ(tally.skipped, 1);
  EXPECT_EQ(tally.right, 0);
}

TEST(ExamTallyTest, SkipsCountedEachPassStartAgain) {
  const struct {
    ExamRules::SkippedCount count;
    int32_t skippedInTheNextPass;
  } cases[] = {{ExamRules::SkippedCount::kEachPass, 0}, {ExamRules::SkippedCount::kAskedAgain, 1}};
  for (const auto& c : cases) {
    ExamRules rules;
    rules.skippedCount = c.count;
    ExamTally tally;
    AnswerOutcome skipped;
    skipped.skipped = skipped.askedAgain = true;
    countAnswer(tally, skipped, rules, false);
    countNewPass(tally, rules);
    EXPECT_EQ(tally.skipped, c.skippedInTheNextPass);
  }
}

}  // namespace
}  // namespace qm
