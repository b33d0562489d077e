#include "session/shown_options.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "questions/question_parser.h"
#include "util/clock_seeded_shuffle.h"

namespace qm {
namespace {

// "[Q]Port?[0]21[1]22[0]23[1]twenty-two" as the parser reads it.
Obj_Block portQuestion() {
  initGlobalState();
  const ParsedQuestions parsed =
      readQuestions("[Q]Port?\r\n[0]21\r\n[1]22\r\n[0]23\r\n[1]twenty-two\r\n[E]", withRunSettings({}, RunSettings{}));
  return *parsed.questions.at(0);
}

Obj_Block block(std::vector<std::string> right, std::vector<std::string> wrong) {
  Obj_Block question;
  question.text = "q";
  question.rightOptions = std::move(right);
  question.wrongOptions = std::move(wrong);
  return question;
}

// Without shuffling the options keep the file's order, so a right one is not
// always first; a record not built by the parser lists right, then wrong.
TEST(ShownOptionsTest, WithoutShufflingTheOptionsKeepTheFileOrder) {
  const struct {
    const char* what;
    Obj_Block question;
    std::vector<std::string> texts;
    std::vector<bool> right;
  } cases[] = {
      {"as the file has them", portQuestion(), {"21", "22", "23", "twenty-two"}, {false, true, false, true}},
      {"three right, two wrong", block({"r1", "r2", "r3"}, {"w1", "w2"}), {"r1", "r2", "r3", "w1", "w2"},
       {true, true, true, false, false}},
      {"no options", block({}, {}), {}, {}},
      {"only wrong", block({}, {"w"}), {"w"}, {false}},
  };
  for (const auto& c : cases) {
    const ShownOptions shown = shownOptions(c.question, false, systemClocks());
    EXPECT_EQ(shown.texts, c.texts) << c.what;
    EXPECT_EQ(shown.right, c.right) << c.what;
  }
}

// A given seed shuffles as it always did: right ones, then wrong ones, then
// the shuffle; each flag stays with its option.
TEST(ShownOptionsTest, ShufflingStartsFromRightThenWrongAndTheFlagsFollow) {
  const Obj_Block question = portQuestion();
  Clocks clocks = systemClocks();
  for (const uint64_t clock : {uint64_t{1}, uint64_t{123456789}, uint64_t{987654321987}}) {
    clocks.shuffleNanoseconds = [clock] { return clock; };
    std::vector<std::string> expected = {"22", "twenty-two", "21", "23"};
    clockSeededShuffle(expected, clocks);
    const ShownOptions shown = shownOptions(question, true, clocks);
    EXPECT_EQ(shown.texts, expected) << clock;
    ASSERT_EQ(shown.right.size(), 4u) << clock;
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(shown.right[i], shown.texts[i] == "22" || shown.texts[i] == "twenty-two") << clock;
  }
}

// A flash card's options are all right: they keep the file's order.
TEST(ShownOptionsTest, AFlashCardIsNotShuffled) {
  const std::vector<std::string> rights = {"a", "b", "c", "d", "e", "f", "g", "h"};
  for (int i = 0; i < 5; ++i) {
    const ShownOptions shown = shownOptions(block(rights, {}), true, systemClocks());
    EXPECT_EQ(shown.texts, rights);
    EXPECT_EQ(shown.right, std::vector<bool>(rights.size(), true));
  }
}

}  // namespace
}  // namespace qm
