#include "gui/exam/question_frame.h"

#include <gtest/gtest.h>

#include "app/gui_tables.h"
#include "app/settings.h"
#include "gui/exam/answer_screen.h"
#include "gui/exam/choice_rules.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/gui_exam_state.h"
#include "gui/exam/info_screen.h"
#include "gui/exam/screen_layout.h"
#include "gui/frame_pacing.h"
#include "gui/input_state.h"
#include "questions/config_section.h"
#include "session/session_flags.h"
#include "support/capture_fixture.h"
#include "support/screen_script.h"

namespace qm {
namespace {

using qmtest::ScreenScript;

GuiQuestion smallQuestion() {
  GuiQuestion question;
  question.text = "Q ";
  question.options = {"a"};
  question.rightFlags = {true};
  question.optionLines = question.optionWidths = {0};
  return question;
}

class QuestionFrameCaptureTest : public qmtest::CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    initGlobalState();
    loadedConfig().clear();
    resetGuiExamStateForTests();
  }
  void TearDown() override {
    resetGuiExamStateForTests();
    CaptureTest::TearDown();
  }
};

TEST_F(QuestionFrameCaptureTest, CtrlPOnAQuestionScreenWritesAStill) {
  ChoiceScreen screen(gui.window(), smallQuestion());
  ScreenScript script(gui);
  script.at(2, [&] { press({kLeftCtrl, SDL_SCANCODE_P}); });
  script.at(4, [&] { release({SDL_SCANCODE_P}); });
  script.at(6, [&] {
    release({kLeftCtrl});
    shortcutStates()[3] = true;
  });
  std::string log;
  screen.run(log);
  EXPECT_EQ(files(), (std::vector<std::string>{"ScreenShot_2023-11-14_221320.png"}));
}

TEST_F(QuestionFrameCaptureTest, CtrlINeitherStartsNorStopsARecording) {
  ChoiceScreen screen(gui.window(), smallQuestion());
  ScreenScript script(gui);
  for (int round = 0; round < 2; ++round) {
    script.at(2 + 10 * round, [&] { press({kLeftCtrl, SDL_SCANCODE_I}); });
    script.at(5 + 10 * round, [&] { release({SDL_SCANCODE_I}); });
    script.at(7 + 10 * round, [&] { release({kLeftCtrl}); });
  }
  script.at(30, [&] { shortcutStates()[3] = true; });
  std::string log;
  screen.run(log);
  EXPECT_TRUE(files().empty());
}

class QuestionFramePacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    loadedConfig().clear();
    resetGuiExamStateForTests();
  }
  void TearDown() override { resetGuiExamStateForTests(); }

  qmtest::GuiHarness gui;
};

TEST_F(QuestionFramePacingTest, AScreenInUseDrawsSixtyFramesASecond) {
  ChoiceScreen screen(gui.window(), smallQuestion());
  uint32_t first = 0, sixtyLater = 0;
  uint64_t framesAtFirst = 0, framesSixtyLater = 0;
  gui.onDelay = [&](int count) {
    gui.pushMotion(300, 100 + count % 2);  // the student moves the mouse
    if (count == 1) {
      first = gui.now;
      framesAtFirst = pacedFrames();
    }
    if (count == 61) {
      sixtyLater = gui.now;
      framesSixtyLater = pacedFrames();
      shortcutStates()[3] = true;
    }
  };
  std::string log;
  screen.run(log);
  EXPECT_EQ(sixtyLater - first, 1000u);
  EXPECT_EQ(framesSixtyLater - framesAtFirst, 60u);
}

TEST_F(QuestionFramePacingTest, AnIdleScreenDrawsOnlyForItsShortcutPollsAndWakesForAnEvent) {
  ChoiceScreen screen(gui.window(), smallQuestion());
  const uint32_t start = gui.now;
  const uint64_t framesAtStart = pacedFrames();
  uint64_t framesInThreeSeconds = 0;
  int eventAt = 0;
  gui.onDelay = [&](int count) {
    if (eventAt == 0 && gui.now - start >= 3000) {
      framesInThreeSeconds = pacedFrames() - framesAtStart;
      eventAt = count;
      gui.press(SDL_SCANCODE_A);  // a key, and the screen is to quit
      shortcutStates()[3] = true;
    }
  };
  std::string log;
  screen.run(log);
  // The first frame, the first poll 250 ms after it, then one every 750 ms.
  EXPECT_EQ(framesInThreeSeconds, 5u);
  EXPECT_EQ(gui.delayCount, eventAt);  // the next frame took the key (and quit)
}

// The Return that handed one screen in, or left it, still down as the next
// appears: no screen acts on it until it is let go and pressed again, however
// long ago the last Return was.
class QuestionFrameReturnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    loadedConfig().clear();
    resetGuiExamStateForTests();
    gui.press(scancode::kReturn);
    shortcutNextTicks()[shortcut::kReturnTimer] = gui.now - 1000;
  }
  void TearDown() override {
    resetGuiExamStateForTests();
    initGlobalState();
  }

  // Held for 30 frames of 10 ms (key repeat and mouse motion type a line
  // break per event meanwhile), let go, and pressed again at frame 40.
  void scriptReturn(ScreenScript& script) {
    for (int frame = 2; frame < 30; frame += 3) {
      script.at(frame, [this, frame] {
        gui.pushText("\n");
        gui.pushMotion(300, 300 + frame % 2);
      });
    }
    script.at(30, [&] { gui.release(scancode::kReturn); });
    script.at(40, [&] { gui.press(scancode::kReturn); });
  }

  qmtest::GuiHarness gui{640, 480};
};

TEST_F(QuestionFrameReturnTest, AChoiceScreenIsNotSubmittedByIt) {
  ChoiceScreen screen(gui.window(), smallQuestion());
  ScreenScript script(gui, 10, 400);
  scriptReturn(script);
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_FALSE(screen.quitRequested);
  EXPECT_GT(script.frames(), 40);  // only the press of frame 40
}

TEST_F(QuestionFrameReturnTest, AVerdictPageIsNotLeftByIt) {
  GuiQuestion question;
  question.text = "2+2? ";
  InfoScreen screen(gui.window(), question);
  ScreenScript script(gui, 10, 400);
  scriptReturn(script);
  std::string result = "Right Answer!!!\n";
  screen.run(result, "NEXT!", "100.0%", false);
  EXPECT_FALSE(script.timedOut());
  EXPECT_FALSE(screen.quitRequested);
  EXPECT_GT(script.frames(), 40);  // only the press of frame 40
}

TEST_F(QuestionFrameReturnTest, AWrittenAnswerNeitherTakesItsLineBreaksNorIsHandedInByIt) {
  GuiQuestion question;
  question.text = "Type it ";
  question.checkWritten = true;
  ScreenScript script(gui, 10, 400);
  scriptReturn(script);
  script.at(10, [&] { gui.press(scancode::kLeftCtrl); });  // with Ctrl: the hand-in chord
  script.at(20, [&] { gui.release(scancode::kLeftCtrl); });
  script.at(32, [&] { gui.pushText("ls"); });
  script.at(39, [&] { gui.press(scancode::kLeftCtrl); });
  std::unique_ptr<AnswerScreen> slot;
  std::string answer, log;
  bool quit = false, done = false;
  promptWrittenAnswerGui(gui.window(), slot, question, answer, log, quit, done);
  EXPECT_FALSE(script.timedOut());
  EXPECT_FALSE(quit);
  EXPECT_GT(script.frames(), 40);  // only the press of frame 40
  EXPECT_EQ(answer, "ls");
}

class QuestionFrameLeaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    loadedConfig().clear();
    resetGuiExamStateForTests();
  }
  void TearDown() override {
    resetGuiExamStateForTests();
    initGlobalState();
  }

  void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(gui.window().window);
    event.window.event = static_cast<uint8_t>(id);
    SDL_PushEvent(&event);
  }

  // The top-left pixel after a frame of a choice screen (an even row: no
  // scanline darkens it).
  int cornerRedAfterAFrame(bool exam, bool leaveCheck, SDL_WindowEventID event) {
    runSettings().examMode = exam;
    ChoiceScreen screen(gui.window(), smallQuestion());
    screen.leaveCheck = leaveCheck;
    ScreenScript script(gui, 1, 1000000);
    const int first = gui.delayCount + 1;
    int red = -1;
    script.at(first, [&] { pushWindowEvent(event); });
    script.at(first + 1, [&] {
      red = gui.pixel(0, 0).r;
      pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
      pushWindowEvent(SDL_WINDOWEVENT_ENTER);
      runSettings().examMode = false;
      shortcutStates()[3] = true;
    });
    gui.pushMotion(300, 300);  // well inside, off the border
    std::string log;
    screen.run(log);
    shortcutStates()[3] = false;
    return red;
  }

  qmtest::GuiHarness gui{640, 480};
};

TEST_F(QuestionFrameLeaveTest, LeavingTheWindowInExamModeCoversTheScreen) {
  const int background = 24;  // theme 0
  const struct {
    bool exam, leaveCheck;
    SDL_WindowEventID event;
    bool covered;
  } cases[] = {
      {true, true, SDL_WINDOWEVENT_FOCUS_LOST, true},
      {true, true, SDL_WINDOWEVENT_LEAVE, true},
      {true, true, SDL_WINDOWEVENT_MOVED, false},
      {false, true, SDL_WINDOWEVENT_FOCUS_LOST, false},
      {true, false, SDL_WINDOWEVENT_LEAVE, false},
  };
  for (const auto& c : cases) {
    const int red = cornerRedAfterAFrame(c.exam, c.leaveCheck, c.event);
    if (c.covered)
      EXPECT_LT(red, background) << c.event;
    else
      EXPECT_EQ(red, background) << c.event << " exam " << c.exam << " check " << c.leaveCheck;
  }
}

TEST_F(QuestionFrameLeaveTest, CheaterReportsRecordEveryWayOfLeavingAndComingBack) {
  runSettings().examMode = true;
  sessionFlags().cheaterReports = true;
  gui.pushMotion(300, 300);
  ChoiceScreen screen(gui.window(), smallQuestion());
  screen.leaveCheck = true;
  ScreenScript script(gui, 100);
  script.at(2, [&] { pushWindowEvent(SDL_WINDOWEVENT_LEAVE); });         // a fast exit
  script.at(4, [&] { pushWindowEvent(SDL_WINDOWEVENT_ENTER); });
  script.at(6, [&] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); });    // Alt+Tab
  script.at(8, [&] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); });
  script.at(10, [&] { gui.pushMotion(0, 200); });                        // the border
  script.at(12, [&] { gui.pushMotion(300, 300); });
  script.at(14, [&] {
    runSettings().examMode = false;
    shortcutStates()[3] = true;
  });
  std::string log;
  screen.run(log);
  sessionFlags().cheaterReports = false;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(log.substr(start, end - start));
  ASSERT_EQ(lines.size(), 6u) << log;
  for (size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_NE(lines[i].find(" - Exited the Window."), std::string::npos) << lines[i];
    EXPECT_NE(lines[i + 1].find(" - Entered the Window, out 0.200000 secs."), std::string::npos) << lines[i + 1];
  }
}

TEST_F(QuestionFrameLeaveTest, WithoutCheaterReportsNoLineIsWritten) {
  runSettings().examMode = true;
  gui.pushMotion(300, 300);
  ChoiceScreen screen(gui.window(), smallQuestion());
  screen.leaveCheck = true;
  ScreenScript script(gui, 100);
  script.at(2, [&] { pushWindowEvent(SDL_WINDOWEVENT_LEAVE); });
  script.at(4, [&] {
    pushWindowEvent(SDL_WINDOWEVENT_ENTER);
    runSettings().examMode = false;
    shortcutStates()[3] = true;
  });
  std::string log;
  screen.run(log);
  EXPECT_EQ(log, "");
}

}  // namespace
}  // namespace qm
