#include "gui/exam/shown_question.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/settings.h"

namespace qm {
namespace {

class ShownQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override { initGlobalState(); }
  void TearDown() override { initGlobalState(); }
};

// The window shows the question with the student's name before it, as
// written (as the terminal shows it), whatever else the turn shows of it.
TEST_F(ShownQuestionTest, TheTextCarriesTheStudentOfTheTurn) {
  ExamTurn turn;
  turn.question = std::make_shared<Obj_Block>();
  turn.question->text = "Port?";
  turn.question->rightOptions = {"22"};
  turn.question->wrongOptions = {"21", "23"};
  turn.question->info = "ssh";
  turn.options = {{"21", "22", "23"}, {false, true, false}};
  const struct {
    const char* what;
    std::string student;
    bool infoShown;
    std::string text;
  } cases[] = {
      {"practice", "", true, "Port? "},
      {"an exam", "", false, "Port? "},
      {"a class list", "Zoë", true, "Zoë:\nPort? "},
  };
  for (const auto& c : cases) {
    turn.student = c.student;
    turn.infoShown = c.infoShown;
    EXPECT_EQ(shownQuestionText(turn), c.text) << c.what;
  }
  turn.kind = QuestionKind::kWritten;
  EXPECT_EQ(shownQuestionText(turn), "Zoë:\nPort? ");
}

}  // namespace
}  // namespace qm
