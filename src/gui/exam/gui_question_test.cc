#include "gui/exam/gui_question.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/settings.h"
#include "questions/question_parser.h"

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
  void SetUp() override { questionList().clear(); }
  void TearDown() override { questionList().clear(); }
};

TEST_F(GuiQuestionTest, QuestionsWithoutTextTakeNoKey) {
  questionList() = {block("one"), block("two"), block(""), block("four")};
  GuiQuestionMap map;
  GuiQuestionSources sources;
  loadGuiQuestions(map, &sources);
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at(0).text, "one");
  EXPECT_EQ(map.at(1).text, "two");
  EXPECT_EQ(map.at(2).text, "four");
  EXPECT_EQ(sources.at(2), questionList()[3]);
  // The questions asked, in the order of their keys, and the key of each.
  GuiQuestionKeys keys;
  const QuestionList asked = questionsInKeyOrder(sources, keys);
  EXPECT_EQ(asked, (QuestionList{questionList()[0], questionList()[1], questionList()[3]}));
  EXPECT_EQ(keys.at(questionList()[3].get()), 2);
  EXPECT_FALSE(keys.contains(questionList()[2].get()));
}

TEST_F(GuiQuestionTest, RefillingReplacesWhatTheMapHeld) {
  GuiQuestionMap map;
  map[7].text = "left over";
  map[0].text = "stale";
  GuiQuestionSources sources;
  sources[7] = block("stale");
  loadGuiQuestions(map, &sources);
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(sources.empty());

  questionList() = {block("fresh")};
  loadGuiQuestions(map);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map.at(0).text, "fresh");
}

TEST_F(GuiQuestionTest, RightOptionsComeFirstWithTheirFlags) {
  const struct {
    const char* what;
    std::vector<std::string> right, wrong, options;
    std::vector<bool> flags;
  } cases[] = {
      {"three right, two wrong", {"r1", "r2", "r3"}, {"w1", "w2"}, {"r1", "r2", "r3", "w1", "w2"},
       {true, true, true, false, false}},
      {"no options (written)", {}, {}, {}, {}},
      {"only wrong", {}, {"w"}, {"w"}, {false}},
  };
  for (const auto& c : cases) {
    questionList() = {block("q", c.right, c.wrong)};
    GuiQuestionMap map;
    loadGuiQuestions(map);
    const GuiQuestion& record = map.at(0);
    EXPECT_EQ(record.options, c.options) << c.what;
    EXPECT_EQ(record.rightFlags, c.flags) << c.what;
    EXPECT_EQ(record.optionLines, std::vector<int32_t>(c.options.size(), 0)) << c.what;
    EXPECT_EQ(record.optionWidths, std::vector<int32_t>(c.options.size(), 0)) << c.what;
  }
}

// Shuffling starts from right then wrong, as it always did; without it the
// window lists the options as the file does, so a right one is not always first.
TEST_F(GuiQuestionTest, WithoutOptionShufflingTheOptionsKeepTheFileOrder) {
  const struct {
    bool shuffle;
    std::vector<std::string> options;
    std::vector<bool> flags;
  } cases[] = {
      {false, {"21", "22", "23", "twenty-two"}, {false, true, false, true}},
      {true, {"22", "twenty-two", "21", "23"}, {true, true, false, false}},
  };
  for (const auto& c : cases) {
    initGlobalState();
    questionList().clear();
    ParseRecord record;
    std::string intro;
    int32_t count = 0;
    readQuestions(record, "[Q]Port?\r\n[0]21\r\n[1]22\r\n[0]23\r\n[1]twenty-two\r\n[E]", intro, count);
    runSettings().shuffleOptions = c.shuffle;
    GuiQuestionMap map;
    loadGuiQuestions(map);
    const GuiQuestion& question = map.at(0);
    EXPECT_EQ(question.options, c.options) << c.shuffle;
    EXPECT_EQ(question.rightFlags, c.flags) << c.shuffle;
    EXPECT_EQ(question.optionLines.size(), 4u);
    EXPECT_EQ(question.optionWidths.size(), 4u);
  }
  runSettings().shuffleOptions = true;
}

TEST_F(GuiQuestionTest, EveryFieldIsCopiedAndTheLayoutSlotsStayEmpty) {
  auto question = block("text");
  question->writtenAnswers = {{"ls -l", "ls -la"}, {"cd"}};
  question->checkWritten = true;
  question->hasWritten = true;
  question->points = 12.5f;
  question->image = "pic.png";
  question->info = "info";
  question->link = "link";
  questionList() = {question};
  GuiQuestionMap map;
  loadGuiQuestions(map);
  const GuiQuestion& record = map.at(0);
  EXPECT_EQ(record.writtenAnswers, question->writtenAnswers);
  EXPECT_TRUE(record.checkWritten);
  EXPECT_TRUE(record.hasWritten);
  EXPECT_FLOAT_EQ(record.points, 12.5f);
  EXPECT_EQ(record.imagePath, "pic.png");
  EXPECT_EQ(record.info, "info");
  EXPECT_EQ(record.link, "link");
  EXPECT_EQ(record.feedback, "");
  EXPECT_EQ(record.textLines + record.textWidth + record.infoLines + record.infoWidth + record.feedbackLines +
                record.feedbackWidth,
            0);
}

TEST_F(GuiQuestionTest, SameTextsGetTwoRecordsEachWithItsOwnSource) {
  questionList() = {block("same", {"a"}, {"b"}), block("same", {"b"}, {"a"})};
  GuiQuestionMap map;
  GuiQuestionSources sources;
  loadGuiQuestions(map, &sources);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at(0).options, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(map.at(1).options, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(sources.at(0), questionList()[0]);
  EXPECT_EQ(sources.at(1), questionList()[1]);
}

TEST_F(GuiQuestionTest, ACopyIsIndependentOfTheMapAndTheQuestion) {
  questionList() = {block("original", {"a"})};
  GuiQuestionMap map;
  loadGuiQuestions(map);
  GuiQuestion copy = map.at(0);
  copy.text = "ANNA:\n" + copy.text + " ";
  copy.options[0] = "changed";
  EXPECT_EQ(map.at(0).text, "original");
  EXPECT_EQ(map.at(0).options[0], "a");
  EXPECT_EQ(questionList()[0]->text, "original");
  EXPECT_EQ(questionList()[0]->rightOptions[0], "a");
}

TEST_F(GuiQuestionTest, LookingUpAMissingKeyCreatesAnEmptyRecord) {
  GuiQuestionMap map;
  GuiQuestion& record = guiQuestionAt(map, 4);
  EXPECT_TRUE(record.text.empty());
  EXPECT_FALSE(record.checkWritten);
  EXPECT_EQ(map.size(), 1u);
}

TEST(GuiQuestionFlagsTest, RightFlagsFollowTheTextsAfterAShuffle) {
  GuiQuestion question;
  question.options = {"r1", "r2", "w1"};
  question.rightFlags = {true, true, false};
  const std::vector<std::string> right = rightOptionTexts(question);
  EXPECT_EQ(right, (std::vector<std::string>{"r1", "r2"}));
  question.options = {"w1", "r2", "r1"};
  reflagRightOptions(question, right);
  EXPECT_EQ(question.rightFlags, (std::vector<bool>{false, true, true}));
  // A text given as right and as wrong is right wherever it stands.
  question.options = {"same", "same", "other"};
  reflagRightOptions(question, {"same"});
  EXPECT_EQ(question.rightFlags, (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace qm
