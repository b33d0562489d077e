#include "gui/exam/gui_exam_runner.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "questions/config_section.h"
#include "terminal/console_questions.h"
#include "session/exam_engine.h"

namespace qm {
namespace {

// The terminal and the window count one answer apart on purpose: a skip is
// done in the terminal outside exams though it comes back, in the window only
// when it does not come back; the window counts the skips that come back,
// the terminal every one; and a skipped flash card comes back in the window
// only. A question without options the terminal passes over; the window
// takes its skip.
TEST(FrontEndRulesTest, EachFrontEndCountsItsOwnWay) {
  enum Kind { kRight, kInPart, kSkipped, kFlashCardSkipped, kWithoutOptions };
  struct Count {
    int32_t done, skipped;
    double total;
    bool back;
  };
  const struct {
    Kind kind;
    bool retries, exam;
    Count terminal, window;
  } cases[] = {
      {kRight, true, false, {1, 0, 20, false}, {1, 0, 20, false}},
      {kRight, false, true, {1, 0, 20, false}, {1, 0, 20, false}},
      {kInPart, true, false, {1, 0, 0, true}, {1, 0, 0, true}},
      {kInPart, false, false, {1, 0, 10, false}, {1, 0, 10, false}},
      {kInPart, true, true, {1, 0, 10, false}, {1, 0, 10, false}},
      {kSkipped, true, false, {1, 1, 0, true}, {0, 1, 0, true}},
      {kSkipped, false, false, {1, 1, 0, false}, {1, 0, 0, false}},
      {kSkipped, true, true, {0, 1, 0, true}, {0, 1, 0, true}},
      {kSkipped, false, true, {0, 1, 0, false}, {1, 0, 0, false}},
      {kFlashCardSkipped, true, false, {1, 1, 0, false}, {0, 1, 0, true}},
      {kFlashCardSkipped, true, true, {1, 1, 0, false}, {0, 1, 0, true}},
      {kFlashCardSkipped, false, false, {1, 1, 0, false}, {1, 0, 0, false}},
      {kWithoutOptions, true, true, {1, 1, 0, false}, {1, 1, 0, false}},
      {kWithoutOptions, false, false, {1, 1, 0, false}, {1, 1, 0, false}},
  };
  initGlobalState();
  loadedConfig().clear();
  runSettings().shuffleOptions = false;
  auto question = std::make_shared<Obj_Block>();
  question->text = "Q";
  question->points = 20;
  for (const auto& c : cases) {
    runSettings().retryMode = c.retries;
    runSettings().examMode = c.exam;
    question->rightOptions.clear();
    question->wrongOptions.clear();
    question->writtenAnswers.clear();
    question->checkWritten = c.kind == kInPart;
    if (c.kind == kRight || c.kind == kSkipped) {
      question->rightOptions = {"a"};
      question->wrongOptions = {"b"};
    } else if (c.kind == kFlashCardSkipped) {
      question->rightOptions = {"a"};
    } else if (c.kind == kInPart) {
      question->writtenAnswers = {{"ls"}, {"pwd"}};
    }
    for (const bool window : {false, true}) {
      RunTiming timing;
      ExamEngine engine(window ? kWindowRules : kTerminalRules, runSettings(), {question}, "", 1, timing);
      const std::optional<ExamTurn> turn = engine.next();
      ASSERT_TRUE(turn);
      if (c.kind == kInPart)
        engine.answerWritten(*turn, {"ls"});
      else
        engine.answerChoice(*turn, c.kind == kRight ? 0 : -1);
      const Count& expected = window ? c.window : c.terminal;
      const std::string what = std::to_string(c.kind) + (window ? " window" : " terminal") + " retries " +
                               std::to_string(c.retries) + " exam " + std::to_string(c.exam);
      EXPECT_EQ(engine.tally().done, expected.done) << what;
      EXPECT_EQ(engine.tally().skipped, expected.skipped) << what;
      EXPECT_EQ(engine.tally().right, c.kind == kRight ? 1 : 0) << what;
      EXPECT_DOUBLE_EQ(engine.tally().totalPoints, expected.total) << what;
      EXPECT_EQ(engine.next().has_value(), expected.back) << what;
    }
  }
}

}  // namespace
}  // namespace qm
