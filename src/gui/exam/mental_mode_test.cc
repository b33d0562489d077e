/*
 * Checks the two text cards mentalModeCards makes from a card turn, and how long
 * waitForEnterRelease waits on the harness's simulated clock. The question card holds the text, a
 * blank line, then each non-empty option after one space. The answer card brackets only the first
 * right option, or lists the written answers instead. A student's name leads both cards.
 */
#include "gui/exam/mental_mode.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/settings.h"
#include "gui/input_state.h"
#include "support/gui_harness.h"

namespace qm {
namespace {

// A card of `text` as its question's file holds it, for `student`.
ExamTurn card(const std::string& text, std::vector<std::string> options, std::vector<bool> right,
              std::vector<std::vector<std::string>> written = {}, const std::string& student = "") {
  ExamTurn turn;
  turn.kind = QuestionKind::kCard;
  turn.question = std::make_shared<Obj_Block>();
  turn.question->text = text;
  turn.question->writtenAnswers = std::move(written);
  // hasWritten follows the written answers given, so the two never disagree in a case.
  turn.question->hasWritten = !turn.question->writtenAnswers.empty();
  // Option texts and their right flags, paired by index.
  turn.options = {std::move(options), std::move(right)};
  turn.student = student;
  return turn;
}

// In "two right", Q stays unbracketed although it is right. In the written case each group starts
// with "-> " and its later alternatives with three spaces, while the question card shows only the
// text.
TEST(MentalModeCardsTest, TheQuestionCardListsTheOptionsAndTheAnswerCardBracketsTheFirstRightOne) {
  initGlobalState();
  const struct {
    const char* what;
    ExamTurn question;
    const char* first;
    const char* second;
  } cases[] = {
      {"two right, one wrong", card("Pick", {"P", "Q", "R"}, {true, true, false}), "Pick \n\n P\n Q\n R\n",
       "Pick \n\n[P]\n Q\n R\n"},
      {"only wrong options", card("Pick", {"R", "S"}, {false, false}), "Pick \n\n R\n S\n", "Pick \n\n R\n S\n"},
      {"a written question", card("Type", {}, {}, {{"x", "y"}, {"z"}}), "Type \n\n",
       "Type \n\n-> x\n   y\n-> z\n"},
      {"a student's question", card("Pick", {"P", "R"}, {true, false}, {}, "Ana"), "Ana:\nPick \n\n P\n R\n",
       "Ana:\nPick \n\n[P]\n R\n"},
  };
  // `what` names the failing case in each expectation's message.
  for (const auto& c : cases) {
    const MentalCards cards = mentalModeCards(c.question);
    EXPECT_EQ(cards.question, c.first) << c.what;
    EXPECT_EQ(cards.answer, c.second) << c.what;
  }
}

// Options without text are left out.
TEST(MentalModeCardsTest, EmptyOptions) {
  initGlobalState();
  // The empty middle option vanishes from both cards, and y, the third entry, is still the one
  // bracketed.
  const ExamTurn question = card("Pick", {"x", "", "y"}, {false, false, true});
  EXPECT_EQ(mentalModeCards(question).question, "Pick \n\n x\n y\n");
  EXPECT_EQ(mentalModeCards(question).answer, "Pick \n\n x\n[y]\n");
}

class EnterReleaseTest : public ::testing::Test {
 protected:
  // A 64 by 48 window whose clock, gui.now, only moves as the harness is driven.
  qmtest::GuiHarness gui{64, 48};
};

TEST_F(EnterReleaseTest, AReleasedKeyEndsTheWaitAtOnce) {
  const uint32_t start = gui.now;
  waitForEnterRelease(gui.loop());
  // With Enter up, at most one simulated millisecond passes.
  EXPECT_LE(gui.now - start, 1u);
}

TEST_F(EnterReleaseTest, AHeldKeyIsWaitedForAtMost750MsAndItsPressesAreDropped) {
  // Both Return scancodes are checked the same way.
  for (const int key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN2}) {
    // Drops the previous key so the iterations stay independent.
    gui.releaseAll();
    gui.press(key);
    gui.repeat(key);
    const uint32_t start = gui.now;
    waitForEnterRelease(gui.loop());
    // 749 to 751 lets the wait end a tick either side of 750 ms.
    EXPECT_GE(gui.now - start, 749u) << key;
    EXPECT_LE(gui.now - start, 751u) << key;
    // The press and its repeat, made before the wait, are both gone afterwards.
    EXPECT_TRUE(gui.input()->keyPresses.empty()) << key;
  }
}

TEST_F(EnterReleaseTest, LettingGoEndsTheWait) {
  gui.press(SDL_SCANCODE_RETURN);
  // The key is let go at the 100th pacing delay; the wait must then end within 150 ms of its
  // start.
  gui.onDelay = [&](int count) {
    if (count == 100) gui.release(SDL_SCANCODE_RETURN);
  };
  const uint32_t start = gui.now;
  waitForEnterRelease(gui.loop());
  EXPECT_GE(gui.now - start, 100u);
  EXPECT_LT(gui.now - start, 150u);
}

}  // namespace
}  // namespace qm
