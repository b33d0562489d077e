/*
 * Tests the written-answer text rules, then drives AnswerScreen frame by frame through a
 * GuiHarness and a ScreenScript. The screen tests cover typing, handing in by Ctrl+Return or the
 * button, new lines, theme switches, and the quit shortcut in and out of exam mode. They also
 * cover a zoom carried to the next question, idle frame pacing, and the layout of a long question.
 * prompt keeps the screen in slot, so script steps can read its fields while it runs and the test
 * can check them afterwards.
 */
#include "gui/exam/answer_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/theme_keys.h"
#include "gui/frame_pacing.h"
#include "gui/input_state.h"
#include "gui/text_area.h"
#include "support/gui_exam_fixture.h"
#include "support/gui_harness.h"
#include "support/screen_script.h"

namespace qm {
namespace {

using qmtest::GuiHarness;
using qmtest::ScreenScript;

TEST(AnswerRulesTest, CarriedTextLosesOuterBlanksAndLeadingEmptyLines) {
  const struct {
    const char* carried;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"a\nb", "a\nb"},
      {"  word  ", "word"},
      {"\n\n a \r\n\r\nb ", "a\n\nb"},
      {"x\ry", "x\ny"},
      {"a\n", "a\n"},
  };
  // Each case is printed on failure, so a failing input can be identified.
  for (const auto& c : cases) EXPECT_EQ(carriedStartText(c.carried), c.expected) << c.carried;
}

TEST(AnswerRulesTest, OnlyBlanksLineBreaksAndNulsCountAsNoAnswer) {
  EXPECT_FALSE(answerHasContent(""));
  EXPECT_FALSE(answerHasContent("  \n \n"));
  // The length constructor is needed so the NUL byte stays in the string.
  EXPECT_FALSE(answerHasContent(std::string("\0 ", 2)));
  EXPECT_TRUE(answerHasContent("\t"));
  EXPECT_TRUE(answerHasContent("  x "));
}

class AnswerScreenTest : public qmtest::GuiExamTest {
 protected:
  void SetUp() override {
    GuiExamTest::SetUp();
    turn.kind = QuestionKind::kWritten;
  }

  void handIn() {
    // Ctrl goes down before Return, so the Return press is recorded with Ctrl held.
    gui.press(SDL_SCANCODE_LCTRL);
    gui.press(SDL_SCANCODE_RETURN);
  }

  GuiHarness gui{640, 480};
  ExamTurn turn = qmtest::shownTurn("Type it ");
  // Asks the question on a screen in `slot`, for the script to watch.
  void prompt() {
    // The screen lives in slot rather than on the stack, so script steps and later checks can
    // reach it after answerOn returns.
    slot = std::make_unique<AnswerScreen>(gui.window(), turn);
    const TypedAnswer typed = answerOn(*slot);
    answer = typed.text;
    log = typed.windowLog;
    quit = typed.quit;
  }

  std::unique_ptr<AnswerScreen> slot;
  std::string answer, log;
  bool quit = false;
};

TEST_F(AnswerScreenTest, TypedTextComesBackWithoutTheBarAndTheButtonFollowsIt) {
  ScreenScript script(gui);
  std::vector<std::string> labels;
  script.at(2, [&] { gui.pushText("ls"); });
  // The labels are read from frame 2 on; the first read comes before the box has shown the pushed
  // text, and the third comes after.
  for (int frame = 2; frame <= 5; ++frame) script.at(frame, [&] { labels.push_back(slot->answerText); });
  script.at(6, [&] { handIn(); });
  prompt();
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(answer, "ls");
  EXPECT_FALSE(quit);
  ASSERT_NE(slot, nullptr);
  // The label follows the text the box showed the frame before.
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_FALSE(answerHasContent(labels[0]));
  EXPECT_TRUE(answerHasContent(labels[2]));
}

TEST_F(AnswerScreenTest, ItsCaretKeepsItDrawingSixtyFramesASecondWhenIdle) {
  uint32_t first = 0;
  uint64_t framesAtFirst = 0;
  // onDelay is called with a running count of delays; the 1st and the 61st bracket one idle
  // second.
  gui.onDelay = [&](int count) {
    if (count == 1) {
      first = gui.now;
      framesAtFirst = gui.loop().pacing.framesEnded;
    }
    if (count == 61) {
      // Between those two delays, exactly 1000 ms of harness time pass and exactly 60 frames end.
      EXPECT_EQ(gui.now - first, 1000u);
      EXPECT_EQ(gui.loop().pacing.framesEnded - framesAtFirst, 60u);
      handIn();
    }
  };
  prompt();
}

TEST_F(AnswerScreenTest, CtrlReturnHandsInWithoutALineBreakAtTheCaret) {
  ScreenScript script(gui, 10);
  std::string beforeHandIn;
  script.at(2, [&] { gui.pushText("ls -l"); });
  // Home, held for ten frames, moves the caret to the start, so a stray line break from the chord
  // would land before "ls" and be visible.
  script.at(4, [&] { gui.press(SDL_SCANCODE_HOME); });
  script.at(14, [&] { gui.release(SDL_SCANCODE_HOME); });
  // Return down types a line break per event, as a real keyboard does.
  script.at(16, [&] {
    beforeHandIn = slot->editText;
    handIn();
    // The text event that a real Return also sends must not reach the box, because the chord's
    // presses are dropped.
    gui.pushText("\n");
  });
  prompt();
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(beforeHandIn, "ls -l");
  EXPECT_EQ(answer, "ls -l");
  // answerText must not contain a line break either, not even for the last frame.
  EXPECT_EQ(slot->answerText.find('\n'), std::string::npos);
}

TEST_F(AnswerScreenTest, ReturnAloneStartsANewLine) {
  ScreenScript script(gui);
  script.at(2, [&] { gui.pushText("a"); });
  script.at(3, [&] { gui.pushText("\n"); });
  script.at(4, [&] { gui.pushText("b"); });
  script.at(6, [&] {
    // Clicking the button hands in without any key, after Return has made a line break between the
    // two letters.
    script.clickButton(buttonBox(gui.window().width));
  });
  prompt();
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(answer, "a\nb");
}

TEST_F(AnswerScreenTest, AThemeSwitchStartsTheBoxAgainOnTheTypedTextTrimmed) {
  ScreenScript script(gui, 10);
  AnswerScreen* first = nullptr;
  script.at(1, [&] { first = slot.get(); });
  // The leading line break and the spaces around "a" are what the theme switch has to trim away.
  script.at(2, [&] { gui.pushText("\n  a  "); });
  script.at(3, [&] { gui.pushText("\n"); });
  script.at(4, [&] { gui.pushText("b"); });
  // F12 is held from frame 6 to frame 30, yet the theme moves on by only one step (themeId 1).
  script.at(6, [&] { gui.press(SDL_SCANCODE_F12); });
  script.at(30, [&] { gui.release(SDL_SCANCODE_F12); });
  std::string startText;
  script.at(60, [&] {
    // The screen object is still the same one; the switch rebuilt only its box.
    EXPECT_EQ(slot.get(), first);
    startText = slot->editText;
    handIn();
  });
  prompt();
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(gui.state().themeId, 1);
  EXPECT_EQ(startText, "a\nb");
  EXPECT_EQ(answer, "a\nb");
}

TEST_F(AnswerScreenTest, CtrlWOutsideExamModeEndsTheQuestionWithTheTypedText) {
  ScreenScript script(gui, 10);
  script.at(2, [&] { gui.pushText("half"); });
  script.at(3, [&] {
    gui.press(SDL_SCANCODE_LCTRL);
    // Ctrl+W is the quit shortcut; outside exam mode it ends the question and keeps the typed
    // text.
    gui.press(SDL_SCANCODE_W);
  });
  prompt();
  EXPECT_FALSE(script.timedOut());
  EXPECT_TRUE(quit);
  EXPECT_EQ(answer, "half");
}

TEST_F(AnswerScreenTest, AZoomCarriesOverToTheNextWrittenQuestion) {
  ScreenScript script(gui);
  script.at(2, [&] {
    gui.press(SDL_SCANCODE_LCTRL);
    // Ctrl with keypad plus zooms the answer box.
    gui.press(SDL_SCANCODE_KP_PLUS);
  });
  script.at(5, [&] {
    gui.release(SDL_SCANCODE_KP_PLUS);
    gui.press(SDL_SCANCODE_RETURN);
  });
  prompt();
  gui.releaseAll();
  EXPECT_EQ(gui.state().answerFontSize, 28);  // one point for the press, held three frames
  slot.reset();

  // The second screen starts on the frame after the first one ended, and its box must already be
  // at 28.
  script.at(script.frames() + 1, [&] { EXPECT_EQ(gui.state().textAreas.fontSize, 28); handIn(); });
  prompt();
  EXPECT_FALSE(script.timedOut());
}

TEST_F(AnswerScreenTest, InExamModeTheScreenWatchesTheWindowAndQuitIsRefused) {
  // Exam mode is set on the window before the screen is built.
  gui.window().exam = true;
  ScreenScript script(gui, 10, 200);
  script.at(1, [&] {
    // answerOn has set leaveCheck before the first scripted frame.
    EXPECT_TRUE(slot->leaveCheck);
    gui.press(SDL_SCANCODE_LCTRL);
    gui.press(SDL_SCANCODE_W);
  });
  script.at(200, [&] { slot->window.exam = false; });  // the limit's quit goes through
  prompt();
  EXPECT_TRUE(script.timedOut());  // only the test's own limit ended it
}

TEST_F(AnswerScreenTest, ALongQuestionScrollsAboveABoxThatStaysOnScreen) {
  std::string text;
  while (text.size() < 5000) text += "A rather long written question. ";
  qmtest::showText(turn, text + " ");
  ScreenScript script(gui, 10);
  SDL_Rect box{}, area{};
  int firstLine = -1;
  script.at(1, [&] {
    box = slot->textBox;
    area = slot->questionArea;
    // The pointer is over the question, so the wheel scrolls the question rather than the answer
    // box.
    gui.pushMotion(300, 100);  // over the question
    gui.pushWheel(-1);
  });
  script.at(2, [&] {
    firstLine = slot->questionFirstLine;
    gui.pushText("ok");
  });
  script.at(4, [&] { handIn(); });
  prompt();
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(answer, "ok");
  // One wheel step down moves the question's first line to 3.
  EXPECT_EQ(firstLine, 3);
  // 480 - 10 leaves 208 pixels over two status lines, the gaps, the box of
  // 200 and its margin: 9 lines of the question.
  EXPECT_EQ(area.h, 9 * 21);
  // The layout is a 10-pixel top margin, nine question lines of 21, two status lines of 21, the
  // 5-pixel gap after the status, and the 5-pixel margin above the box.
  EXPECT_EQ(box.y, 10 + 9 * 21 + 2 * 21 + 5 + 5);
  EXPECT_GE(box.h, 200);
  // The box ends 10 pixels above the bottom of the 480-pixel window.
  EXPECT_EQ(box.y + box.h, 480 - 10);
}

}  // namespace
}  // namespace qm
