#include "session/exam_tally.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

constexpr int64_t kMs = 1000000;

ExamTally tallyOf(int32_t done, int32_t right, int32_t skipped, int32_t information = 0) {
  return ExamTally{.done = done, .right = right, .skipped = skipped, .information = information};
}

TEST(ExamTallyTest, ProgressLines) {
  RunTiming t{1'000'000'000, 36'271'999'999};
  EXPECT_EQ(formatProgressLine(tallyOf(4, 4, 0), 10, t), "4/10 done (4/10 right) in 35.27 secs...");
  EXPECT_EQ(formatProgressLine(tallyOf(5, 4, 1), 10, {0, 41'000'000'000}),
            "5/10 done (4/10 right, 1 skipped) in 41.0 secs...");
  EXPECT_EQ(formatProgressLine(tallyOf(1, 0, 0), 2, {0, 59'499'000'000}), "1/2 done (0/2 right) in 59.50 secs...");
  EXPECT_EQ(formatProgressLine(tallyOf(1, 0, 0), 2, {0, 59'500'000'000}),
            "1/2 done (0/2 right) in 59.50 secs... [01:00]");
  const struct {
    ExamTally tally;
    int32_t count;
    int64_t elapsedMs;
    const char* expected;
  } cases[] = {
      {tallyOf(4, 4, 0), 5, 41250, "4/5 done (4/5 right) in 41.25 secs..."},
      {tallyOf(2, 1, 2), 3, 5007, "2/3 done (1/3 right, 2 skipped) in 5.01 secs..."},
      {tallyOf(3, 2, 0, 1), 3, 5007, "3/3 done (2/3 right, 1 information page) in 5.01 secs..."},
      {tallyOf(5, 2, 1, 2), 7, 5007, "5/7 done (2/7 right, 1 skipped, 2 information pages) in 5.01 secs..."},
      {tallyOf(1, 1, 0), 2, 3723000, "1/2 done (1/2 right) in 3723.0 secs... [01:02:03]"},
  };
  for (const auto& c : cases) {
    RunTiming timing{5000 * kMs, 5000 * kMs + c.elapsedMs * kMs + 999999};
    EXPECT_EQ(formatProgressLine(c.tally, c.count, timing), c.expected);
  }
}

// Both numbers of the points line go to the hundredth, halves away from
// zero, in both front ends.
TEST(ExamTallyTest, PointsToTheHundredthHalvesAwayFromZero) {
  const struct {
    double total, gained;
    const char* expected;
  } cases[] = {
      {40, 0, "40.0%"},
      {46.666666, 6.666666, "46.67% (+6.67%)"},
      {0.005, 0.005, "0.01% (+0.01%)"},
      {80, 20, "80.0% (+20.0%)"},
      {33.333333, 0, "33.33%"},
      // A thirty-second of the exam: printing alone would round the half to
      // even.
      {3.125, 3.125, "3.13% (+3.13%)"},
      {9.375, 3.125, "9.38% (+3.13%)"},
      {100, 0, "100.0%"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatPoints(c.total, c.gained), c.expected) << c.expected;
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
      {"an information page", {.information = true}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countsAsRight(c.outcome), c.tally) << c.what;
    EXPECT_EQ(countsForHiScores(c.outcome), c.hiScores) << c.what;
  }
}

// Each count is of questions: the turns of one question, however many, are
// done once, right once, and skipped while the last of them was a skip.
TEST(ExamTallyTest, TurnsOfOneQuestionCountOnce) {
  const AnswerOutcome right{.right = true, .earned = 20};
  const AnswerOutcome wrongBack{.askedAgain = true};
  const AnswerOutcome wrong{};
  const AnswerOutcome skippedBack{.skipped = true, .askedAgain = true};
  const AnswerOutcome skipped{.skipped = true};
  const AnswerOutcome read{.information = true};
  const struct {
    const char* what;
    std::vector<AnswerOutcome> turns;
    ExamTally tally;
  } cases[] = {
      {"right at once", {right}, {.done = 1, .right = 1, .totalPoints = 20}},
      {"wrong, then right", {wrongBack, wrongBack, right}, {.done = 1, .right = 1, .totalPoints = 20}},
      {"skipped, then right", {skippedBack, skippedBack, right}, {.done = 1, .right = 1, .totalPoints = 20}},
      {"skipped and back, then the run ended", {skippedBack}, {.skipped = 1}},
      {"skipped for good", {skipped}, {.done = 1, .skipped = 1}},
      {"skipped, then wrong for good", {skippedBack, wrong}, {.done = 1}},
      {"wrong, then skipped and back", {wrongBack, skippedBack}, {.done = 1, .skipped = 1}},
      {"an information page", {read}, {.done = 1, .information = 1}},
  };
  for (const auto& c : cases) {
    ExamTally tally;
    QuestionCount count;
    for (const AnswerOutcome& turn : c.turns) countAnswer(tally, count, turn);
    EXPECT_EQ(tally.done, c.tally.done) << c.what;
    EXPECT_EQ(tally.right, c.tally.right) << c.what;
    EXPECT_EQ(tally.skipped, c.tally.skipped) << c.what;
    EXPECT_EQ(tally.information, c.tally.information) << c.what;
    EXPECT_DOUBLE_EQ(tally.totalPoints, c.tally.totalPoints) << c.what;
  }
}

}  // namespace
}  // namespace qm
