/*
 * Checks the tally helpers with tables: each outcome kind under every pair of retries and exam
 * mode, the points text against fixed timings, the exact heading, report and closing strings, and
 * right flags that follow their texts when the options are reordered.
 */
#include "gui/exam/exam_tally.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Clock units per millisecond of RunTiming, as the timing cases build start and end from it.
constexpr int64_t kMs = 1000000;

TEST(ExamTallyTest, CountersFollowRetriesExamModeAndTheOutcome) {
  // kNoOptions is built below with skipped set as well, so the table shows withoutOptions taking
  // precedence over the skip rules.
  enum Kind { kRight, kWrong, kSkip, kNoOptions };
  const struct {
    Kind kind;
    bool retries, exam;
    int done, right, skipped;
    double total;
    bool questionDone;
  } cases[] = {
      {kRight, false, false, 1, 1, 0, 20, true},   {kRight, false, true, 1, 1, 0, 20, true},
      {kRight, true, false, 1, 1, 0, 20, true},    {kRight, true, true, 1, 1, 0, 20, true},
      {kWrong, false, false, 1, 0, 0, 5, true},    {kWrong, false, true, 1, 0, 0, 5, true},
      {kWrong, true, false, 1, 0, 0, 0, false},    {kWrong, true, true, 1, 0, 0, 5, true},
      {kSkip, false, false, 1, 0, 0, 0, true},     {kSkip, false, true, 1, 0, 0, 0, true},
      {kSkip, true, false, 0, 0, 1, 0, false},     {kSkip, true, true, 0, 0, 1, 0, false},
      {kNoOptions, false, false, 1, 0, 1, 0, true}, {kNoOptions, true, false, 1, 0, 1, 0, true},
      {kNoOptions, true, true, 1, 0, 1, 0, true},
  };
  for (const auto& c : cases) {
    QuestionOutcome outcome;
    outcome.right = c.kind == kRight;
    outcome.skipped = c.kind == kSkip || c.kind == kNoOptions;
    outcome.withoutOptions = c.kind == kNoOptions;
    // A wrong written answer may still carry partial points.
    outcome.gained = c.kind == kRight ? 20 : (c.kind == kWrong ? 5 : 0);
    ExamTally tally;
    // Each case starts from a fresh tally, so the expected counters are the change one answer
    // makes; a wrong answer with retries outside exam mode, for example, gives done 1, no points
    // and false.
    const bool questionDone = countGuiAnswer(tally, outcome, c.retries, c.exam);
    const std::string what = std::to_string(c.kind) + " retries " + std::to_string(c.retries) + " exam " +
                             std::to_string(c.exam);
    EXPECT_EQ(questionDone, c.questionDone) << what;
    EXPECT_EQ(tally.done, c.done) << what;
    EXPECT_EQ(tally.right, c.right) << what;
    EXPECT_EQ(tally.skipped, c.skipped) << what;
    EXPECT_DOUBLE_EQ(tally.totalPoints, c.total) << what;
  }
}

TEST(ExamTallyTest, AQuestionWithoutOptionsEndsARunThatRetriesEverythingElse) {
  // Retries on, exam mode: every answer skipped except that the question
  // has no options; the runner's loop ends once every question is done.
  ExamTally tally;
  QuestionOutcome outcome;
  // Both flags are set; withoutOptions is checked first, so the skip-with-retries branch, which
  // would return false, is never reached.
  outcome.skipped = outcome.withoutOptions = true;
  EXPECT_TRUE(countGuiAnswer(tally, outcome, true, true));
}

// The cases expect the gain only when above zero, done above the question count (7/5) left as it
// is, a skipped count only when nonzero, and a clock suffix from 59500 ms ([01:00]) but not at
// 59499.
TEST(ExamTallyTest, PointsTextCarriesTotalsProgressAndTime) {
  const struct {
    ExamTally tally;
    double gained;
    int32_t count;
    int64_t elapsedMs;
    const char* expected;
  } cases[] = {
      {{4, 4, 0, 80.0}, 20.0, 5, 41250, "80.0% (+20.0%)\n4/5 done (4/5 right) in 41.25 secs..."},
      {{1, 0, 0, 0.0}, 0.0, 3, 1000, "0.0%\n1/3 done (0/3 right) in 1.0 secs..."},
      {{2, 1, 2, 33.333333}, 0.0, 3, 5007, "33.33%\n2/3 done (1/3 right, 2 skipped) in 5.01 secs..."},
      {{7, 5, 0, 100.0}, 20.0, 5, 59499, "100.0% (+20.0%)\n7/5 done (5/5 right) in 59.50 secs..."},
      {{3, 3, 0, 100.0}, 33.33, 3, 59500, "100.0% (+33.33%)\n3/3 done (3/3 right) in 59.50 secs... [01:00]"},
      {{1, 1, 0, 50.0}, 50.0, 2, 3723000, "50.0% (+50.0%)\n1/2 done (1/2 right) in 3723.0 secs... [01:02:03]"},
  };
  for (const auto& c : cases) {
    RunTiming timing;
    timing.start = 5000 * kMs;
    // The extra 999999 units stay under one millisecond, and the expected texts still show exactly
    // elapsedMs, 41250 as 41.25 secs for example.
    timing.end = timing.start + c.elapsedMs * kMs + 999999;
    EXPECT_EQ(formatPointsText(c.tally, c.gained, c.count, timing), c.expected);
  }
}

TEST(ExamTallyTest, QuestionTextGetsABlankAndTheStudentsName) {
  // With no student only the blank is appended; a named one is upper-cased and put on a line of
  // its own.
  EXPECT_EQ(questionTextFor("2+2?", ""), "2+2? ");
  EXPECT_EQ(questionTextFor("2+2?", "Ana Luisa"), "ANA LUISA:\n2+2? ");
}

TEST(ExamTallyTest, ReportBlocksOfAQuestion) {
  EXPECT_EQ(reportPointsBlock("Arithmetic", "80.0%\n4/5 done", false),
            "Info:\nArithmetic\n\nTotal Points: 80.0%\n4/5 done\n\n\n");
  EXPECT_EQ(reportPointsBlock("", "1.0%", false), "Info:\n\n\nTotal Points: 1.0%\n\n\n");
  EXPECT_EQ(reportPointsBlock("Arithmetic", "1.0%", true), "\nTotal Points: 1.0%\n\n\n");
  EXPECT_EQ(windowInfoBlock(""), "");
  EXPECT_EQ(windowInfoBlock("stamp - Exited the Window.\n"), "Window Info:\nstamp - Exited the Window.\n\n");
}

TEST(ExamTallyTest, ClosingTextWithAndWithoutHiScores) {
  // An empty points text shows as 0%, and without a class list no hi-scores block appears.
  EXPECT_EQ(closingText("2024-01-02 03:04:05", "", "", false),
            "Ended at: 2024-01-02 03:04:05\n\nTotal Points: 0%\nFinito\nBye Bye!!!\n\n");
  EXPECT_EQ(closingText("T", "100.0%\n5/5 done", "Hi-Scores (Right/Done):\n1/1\t- ANA (0 skipped)...\n", true),
            "Ended at: T\n\nTotal Points: 100.0%\n5/5 done\n\nHi-Scores (Right/Done):\n1/1\t- ANA (0 skipped)...\n\n"
            "Finito\nBye Bye!!!\n\n");
}

TEST(ExamTallyTest, RightFlagsFollowTheTextsAfterAShuffle) {
  GuiQuestion question;
  question.options = {"r1", "r2", "w1"};
  question.rightFlags = {true, true, false};
  // The texts are taken before the reorder and the flags rebuilt after it, so r1 and r2 stay right
  // wherever they move.
  const std::vector<std::string> right = rightOptionTexts(question);
  EXPECT_EQ(right, (std::vector<std::string>{"r1", "r2"}));
  question.options = {"w1", "r2", "r1"};
  reflagRightOptions(question, right);
  EXPECT_EQ(question.rightFlags, (std::vector<bool>{false, true, true}));
  // A text given as right and as wrong is right wherever it stands.
  question.options = {"same", "same", "other"};
  // Every option whose text is one of the right texts is flagged, duplicates included.
  reflagRightOptions(question, {"same"});
  EXPECT_EQ(question.rightFlags, (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace qm
