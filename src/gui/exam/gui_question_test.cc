#include "gui/exam/gui_question.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/settings.h"

namespace qm {
namespace {

std::shared_ptr<Obj_Block> block(const std::string& text, std::vector<std::string> right = {},
                                 std::vector<std::string> wrong = {}) {
  auto question = std::make_shared<Obj_Block>();
  question->text = text;
  question->rightOptions = std::move(right);
  question->wrongOptions = std::move(wrong);
  return question;
}

class GuiQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override { initGlobalState(); }
  void TearDown() override { initGlobalState(); }
};

// The record shows the turn as the engine resolved it: the options in its
// order with their flags, the student's name (without accents) before the
// text, and the information only where the turn shows it.
TEST_F(GuiQuestionTest, TheRecordShowsTheTurnAsResolved) {
  ExamTurn turn;
  turn.question = block("Port?", {"22"}, {"21", "23"});
  turn.question->info = "ssh";
  turn.question->image = "pic.png";
  turn.question->points = 12.5f;
  turn.options = {{"21", "22", "23"}, {false, true, false}};
  const struct {
    const char* what;
    std::string student;
    bool infoShown;
    std::string text, info;
  } cases[] = {
      {"practice", "", true, "Port? ", "ssh"},
      {"an exam", "", false, "Port? ", ""},
      {"a class list", "Zoë", true, "ZOE:\nPort? ", "ssh"},
  };
  for (const auto& c : cases) {
    turn.student = c.student;
    turn.infoShown = c.infoShown;
    const GuiQuestion record = guiQuestionFor(turn);
    EXPECT_EQ(record.text, c.text) << c.what;
    EXPECT_EQ(record.info, c.info) << c.what;
    EXPECT_EQ(record.options, turn.options.texts) << c.what;
    EXPECT_EQ(record.rightFlags, turn.options.right) << c.what;
    EXPECT_EQ(record.imagePath, "pic.png") << c.what;
    EXPECT_FLOAT_EQ(record.points, 12.5f) << c.what;
    EXPECT_EQ(record.optionLines, std::vector<int32_t>(3, 0)) << c.what;
    EXPECT_FALSE(record.checkWritten) << c.what;
  }
  turn.kind = QuestionKind::kWritten;
  EXPECT_TRUE(guiQuestionFor(turn).checkWritten);
}

}  // namespace
}  // namespace qm
