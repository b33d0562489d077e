#include "gui/exam/question_frame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/exam/frame_decisions.h"
#include "gui/exam/answer_screen.h"
#include "gui/exam/option_marks.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/info_screen.h"
#include "gui/exam/screen_layout.h"
#include "gui/frame_pacing.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/static_layer.h"
#include "gui/toasts.h"
#include "questions/config_section.h"
#include "support/capture_fixture.h"
#include "support/frame_comparison.h"
#include "support/gui_exam_fixture.h"
#include "support/screen_script.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"
#include "util/files.h"

namespace qm {
namespace {

using qmtest::FrameDifference;
using qmtest::renderBothWays;
using qmtest::ScreenScript;

ExamTurn smallTurn(const std::vector<std::string>& options = {"a"}) { return qmtest::shownTurn("Q ", options); }

// A written question ("Type it") asked as the runner asks it: the answer
// typed, and whether the student quit.
struct WrittenAnswer {
  std::string text;
  bool quit = false;
};
WrittenAnswer askWrittenQuestion(GuiWindow& window) {
  ExamTurn turn = qmtest::shownTurn("Type it ");
  turn.kind = QuestionKind::kWritten;
  const TypedAnswer typed = promptWrittenAnswerGui(window, turn);
  return {typed.text, typed.quit};
}

class QuestionFrameCaptureTest : public qmtest::CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    initGlobalState();
  }
};

TEST_F(QuestionFrameCaptureTest, CtrlPOnAQuestionScreenWritesAStill) {
  ChoiceScreen screen(gui.window(), smallTurn());
  ScreenScript script(gui);
  script.at(2, [&] { press({kLeftCtrl, SDL_SCANCODE_P}); });
  script.at(4, [&] { release({SDL_SCANCODE_P}); });
  script.at(6, [&] {
    release({kLeftCtrl});
    gui.state().shortcutStates[3] = true;
  });
  std::string log;
  screen.run(log);
  EXPECT_EQ(files(), (std::vector<std::string>{"ScreenShot_2023-11-14_221320.png"}));
}

// A still shows the question: in an exam only the student may read it, as
// a report, in a shared folder too; outside an exam it takes the usual mode.
TEST_F(QuestionFrameCaptureTest, AnExamsStillsAreReadableByTheStudentOnly) {
  const mode_t oldMask = umask(022);
  const struct {
    bool exam;
    int key;
    const char* name;
    mode_t mode;
  } cases[] = {
      {false, SDL_SCANCODE_P, "ScreenShot_2023-11-14_221320.png", 0644},
      {true, SDL_SCANCODE_P, "ScreenShot_2023-11-14_221320.png", 0600},
      {true, SDL_SCANCODE_Y, "ScreenShot_2023-11-14_221320.gif", 0600},
      {true, SDL_SCANCODE_O, "ScreenShot_2023-11-14_221320.bmp", 0600},
      {true, SDL_SCANCODE_U, "ScreenShot_i256_2023-11-14_221320.png", 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(c.exam ? " in an exam" : " in practice"));
    for (const std::string& name : files()) std::filesystem::remove(dir.file(name));
    gui.window().exam = c.exam;
    ChoiceScreen screen(gui.window(), smallTurn());
    ScreenScript script(gui);
    script.at(2, [&] { press({kLeftCtrl, c.key}); });
    script.at(4, [&] { release({c.key}); });
    script.at(6, [&] {
      release({kLeftCtrl});
      gui.state().shortcutStates[3] = true;
      screen.window.exam = false;  // the quit is not refused
    });
    std::string log;
    screen.run(log);
    ASSERT_EQ(files(), (std::vector<std::string>{c.name}));
    struct stat st {};
    ASSERT_EQ(stat(dir.file(c.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode);
    gui.state().shortcutStates[3] = false;
    gui.onDelay = nullptr;
    gui.delayCount = 0;
  }
  umask(oldMask);
}

// Left Ctrl is held for every shortcut and for drawing. Held alone it
// changes nothing on screen, so no frame is drawn or presented for it; a
// still taken after holding it long shows the screen without its toasts, as
// one taken at once does.
TEST_F(QuestionFrameCaptureTest, LeftCtrlHeldAloneDrawsNothingAndAStillLeavesTheToastsOut) {
  std::string stills[2];
  std::vector<uint32_t> windows[2];
  uint64_t presentedWhileHeld = 0;
  for (int run = 0; run < 2; ++run) {
    gui.startNewLoop();
    gui.state() = WindowState{};
    gui.state().clocks = clocks;  // the stills are named by the test's wall clock
    ChoiceScreen screen(gui.window(), smallTurn());
    ScreenScript script(gui);
    const int first = gui.delayCount;
    const auto at = [&](int frame, std::function<void()> action) { script.at(first + frame, std::move(action)); };
    const int held = run == 0 ? 0 : 40;  // frames Left Ctrl is held alone
    if (run == 1) {
      at(2, [&] {
        gui.loop().toasts.emplace_back(gui.now + 100000, "Exporting a BMP screenshot image...");
        gui.pushMotion(1, 1);
      });
    }
    uint64_t presentedBefore = 0;
    at(4, [&] { press({kLeftCtrl}); });
    at(6, [&] { presentedBefore = gui.loop().framesPresented; });
    at(6 + held, [&, run] {
      if (run == 1) presentedWhileHeld = gui.loop().framesPresented - presentedBefore;
      windows[run] = qmtest::readFrame(gui.renderer(), kWidth, kHeight);
      press({SDL_SCANCODE_P});
    });
    at(8 + held, [&] { release({SDL_SCANCODE_P, kLeftCtrl}); });
    at(10 + held, [&] { gui.state().shortcutStates[3] = true; });
    std::string log;
    screen.run(log);
    stills[run] = readFileToString(dir.file("ScreenShot_2023-11-14_221320.png"));
    std::filesystem::remove(dir.file("ScreenShot_2023-11-14_221320.png"));
  }
  EXPECT_EQ(presentedWhileHeld, 0u);
  EXPECT_NE(windows[0], windows[1]) << "the toast was not on the window";
  ASSERT_FALSE(stills[0].empty());
  EXPECT_EQ(stills[0], stills[1]);
}

TEST_F(QuestionFrameCaptureTest, CtrlINeitherStartsNorStopsARecording) {
  ChoiceScreen screen(gui.window(), smallTurn());
  ScreenScript script(gui);
  for (int round = 0; round < 2; ++round) {
    script.at(2 + 10 * round, [&] { press({kLeftCtrl, SDL_SCANCODE_I}); });
    script.at(5 + 10 * round, [&] { release({SDL_SCANCODE_I}); });
    script.at(7 + 10 * round, [&] { release({kLeftCtrl}); });
  }
  script.at(30, [&] { gui.state().shortcutStates[3] = true; });
  std::string log;
  screen.run(log);
  EXPECT_TRUE(files().empty());
}

TEST_F(QuestionFrameCaptureTest, ACaptureToastStaysAboutThreeSeconds) {
  ChoiceScreen screen(gui.window(), smallTurn());
  ScreenScript script(gui, 50);
  script.at(2, [&] { press({kLeftCtrl, SDL_SCANCODE_P}); });
  script.at(4, [&] { release({SDL_SCANCODE_P, kLeftCtrl}); });
  // When the toast of the saved still was first and last on the screen.
  uint32_t shownFrom = 0, shownUntil = 0;
  for (int frame = 4; frame < 100; ++frame) {
    script.at(frame, [&] {
      for (const auto& [tick, text] : gui.loop().toasts) {
        if (text.find("Screenshot saved to") == std::string::npos) continue;
        if (shownFrom == 0) shownFrom = gui.now;
        shownUntil = gui.now;
      }
    });
  }
  script.at(100, [&] { gui.state().shortcutStates[3] = true; });
  std::string log;
  screen.run(log);
  ASSERT_NE(shownFrom, 0u) << "no toast was shown";
  EXPECT_GE(shownUntil - shownFrom, 2900u);
  EXPECT_LT(shownUntil - shownFrom, 3000u);
}

class QuestionFramePacingTest : public qmtest::GuiExamTest {
 protected:
  qmtest::GuiHarness gui;
};

TEST_F(QuestionFramePacingTest, AScreenInUseDrawsSixtyFramesASecond) {
  ChoiceScreen screen(gui.window(), smallTurn());
  uint32_t first = 0, sixtyLater = 0;
  uint64_t framesAtFirst = 0, framesSixtyLater = 0;
  gui.onDelay = [&](int count) {
    gui.pushMotion(300, 100 + count % 2);  // the student moves the mouse
    if (count == 1) {
      first = gui.now;
      framesAtFirst = gui.loop().pacing.framesEnded;
    }
    if (count == 61) {
      sixtyLater = gui.now;
      framesSixtyLater = gui.loop().pacing.framesEnded;
      gui.state().shortcutStates[3] = true;
    }
  };
  std::string log;
  screen.run(log);
  EXPECT_EQ(sixtyLater - first, 1000u);
  EXPECT_EQ(framesSixtyLater - framesAtFirst, 60u);
}

TEST_F(QuestionFramePacingTest, AnIdleScreenDrawsOnlyItsFirstFrameAndWakesForAnEvent) {
  ChoiceScreen screen(gui.window(), smallTurn());
  const uint32_t start = gui.now;
  const uint64_t framesAtStart = gui.loop().pacing.framesEnded;
  uint64_t framesInThreeSeconds = 0;
  int eventAt = 0;
  gui.onDelay = [&](int count) {
    if (eventAt == 0 && gui.now - start >= 3000) {
      framesInThreeSeconds = gui.loop().pacing.framesEnded - framesAtStart;
      eventAt = count;
      gui.press(SDL_SCANCODE_A);  // a key, and the screen is to quit
      gui.state().shortcutStates[3] = true;
    }
  };
  std::string log;
  screen.run(log);
  // Shortcuts come with their key events: nothing to look at meanwhile.
  EXPECT_EQ(framesInThreeSeconds, 1u);
  EXPECT_EQ(gui.delayCount, eventAt);  // the next frame took the key (and quit)
}

// The Return that handed one screen in, or left it, still down as the next
// appears: no screen acts on it until it is let go and pressed again, however
// long ago the last Return was.
class QuestionFrameReturnTest : public qmtest::GuiExamTest {
 protected:
  void SetUp() override {
    GuiExamTest::SetUp();
    gui.press(SDL_SCANCODE_RETURN);
    gui.input()->update();  // the screen before took the press
    gui.input()->startNewScreen();  // as the runner starts the next
    gui.state().shortcutNextTicks[delay::kReturn] = gui.now - 1000;
  }

  // Held for 30 frames of 10 ms (the system's key repeat and mouse motion
  // meanwhile), let go, and pressed again at frame 40.
  void scriptReturn(ScreenScript& script) {
    for (int frame = 2; frame < 30; frame += 3) {
      script.at(frame, [this, frame] {
        gui.repeat(SDL_SCANCODE_RETURN);
        gui.pushMotion(300, 300 + frame % 2);
      });
    }
    script.at(30, [&] { gui.release(SDL_SCANCODE_RETURN); });
    script.at(40, [&] { gui.press(SDL_SCANCODE_RETURN); });
  }

  qmtest::GuiHarness gui{640, 480};
};

TEST_F(QuestionFrameReturnTest, AChoiceScreenIsNotSubmittedByIt) {
  ChoiceScreen screen(gui.window(), smallTurn());
  ScreenScript script(gui, 10, 400);
  scriptReturn(script);
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_FALSE(screen.quitRequested);
  EXPECT_GT(script.frames(), 40);  // only the press of frame 40
}

TEST_F(QuestionFrameReturnTest, AVerdictPageIsNotLeftByIt) {
  InfoScreen screen(gui.window(), qmtest::shownTurn("2+2? "));
  ScreenScript script(gui, 10, 400);
  scriptReturn(script);
  std::string result = "Right Answer!!!\n";
  screen.run(result, "NEXT!", "100.0%", false);
  EXPECT_FALSE(script.timedOut());
  EXPECT_FALSE(screen.quitRequested);
  EXPECT_GT(script.frames(), 40);  // only the press of frame 40
}

TEST_F(QuestionFrameReturnTest, AWrittenAnswerNeitherTakesItsLineBreaksNorIsHandedInByIt) {
  ScreenScript script(gui, 10, 400);
  scriptReturn(script);
  script.at(10, [&] { gui.press(SDL_SCANCODE_LCTRL); });  // with Ctrl: the hand-in chord
  script.at(20, [&] { gui.release(SDL_SCANCODE_LCTRL); });
  script.at(32, [&] {
    gui.type(SDL_SCANCODE_L, "l");
    gui.type(SDL_SCANCODE_S, "s");
  });
  script.at(39, [&] { gui.press(SDL_SCANCODE_LCTRL); });
  const WrittenAnswer answer = askWrittenQuestion(gui.window());
  EXPECT_FALSE(script.timedOut());
  EXPECT_FALSE(answer.quit);
  EXPECT_GT(script.frames(), 40);  // only the press of frame 40
  EXPECT_EQ(answer.text, "ls");
}

// A key pressed and let go again before the frame looks at the keys (a
// quick tap, or a frame slowed by a loaded machine): its press still acts.
class QuestionFrameTapTest : public qmtest::GuiExamTest {
 protected:
  void tapWithCtrl(int key) {
    gui.press(SDL_SCANCODE_LCTRL);
    gui.tap(key);
    gui.release(SDL_SCANCODE_LCTRL);
  }

  qmtest::GuiHarness gui{640, 480};
};

TEST_F(QuestionFrameTapTest, ADigitChoosesAndReturnHandsTheChoiceIn) {
  ChoiceScreen screen(gui.window(), smallTurn({"a", "b", "c"}));
  ScreenScript script(gui, 10, 400);
  std::vector<bool> chosen;
  script.at(2, [&] { gui.type(SDL_SCANCODE_2, "2"); });
  script.at(4, [&] {
    chosen = screen.selection;
    gui.tap(SDL_SCANCODE_RETURN);
  });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(chosen, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(script.frames(), 5);
}

TEST_F(QuestionFrameTapTest, ReturnLeavesAVerdictPageAndAnyKeyCard) {
  for (const bool anyKeyMode : {false, true}) {
    gui.startNewLoop();
    gui.state() = WindowState{};
    gui.input()->startNewScreen();
    gui.delayCount = 0;
    InfoScreen screen(gui.window(), qmtest::shownTurn("2+2? "));
    ScreenScript script(gui, 10, 400);
    script.at(2, [&] { gui.tap(SDL_SCANCODE_RETURN); });
    std::string result = "Right Answer!!!\n";
    screen.run(result, anyKeyMode ? "Any Key" : "NEXT!", "", anyKeyMode);
    EXPECT_FALSE(script.timedOut()) << anyKeyMode;
    EXPECT_EQ(script.frames(), anyKeyMode ? 4 : 3) << anyKeyMode;  // a card pauses once more as it goes
  }
}

TEST_F(QuestionFrameTapTest, AWrittenAnswerTakesBackspaceReturnAndCtrlReturnAsTheHandIn) {
  // Slow frames: the answer box looks at its editing keys once per 50 ms.
  ScreenScript script(gui, 60, 400);
  script.at(2, [&] { gui.pushText("lsx"); });
  script.at(3, [&] { gui.tap(SDL_SCANCODE_BACKSPACE); });
  script.at(4, [&] { gui.tap(SDL_SCANCODE_RETURN); });
  script.at(5, [&] { gui.pushText("pwd"); });
  script.at(6, [&] { tapWithCtrl(SDL_SCANCODE_RETURN); });
  const WrittenAnswer answer = askWrittenQuestion(gui.window());
  EXPECT_FALSE(script.timedOut());
  EXPECT_FALSE(answer.quit);
  EXPECT_EQ(answer.text, "ls\npwd");
  EXPECT_EQ(script.frames(), 8);  // the frame of the hand-in pauses once more
}

// Between two screens the runner waits for the hand-in chord to be let go;
// a click made meanwhile reaches the screen that follows, but it was pressed
// before that page appeared: the page's button does not take it.
class QuestionFrameSettleTest : public qmtest::GuiExamTest {
 protected:
  qmtest::GuiHarness gui{640, 480};
};

TEST_F(QuestionFrameSettleTest, AClickMadeWhileCtrlReturnIsStillHeldReachesTheVerdictPageButNotItsButton) {
  // Ctrl+Return handed the written answer in and is still down.
  gui.press(SDL_SCANCODE_LCTRL);
  gui.press(SDL_SCANCODE_RETURN);
  gui.input()->update();
  const SDL_Point next = qmtest::centreOf(buttonBox(gui.window().width));
  gui.onDelay = [&](int count) {
    if (count == 20) {
      gui.pushMotion(next.x, next.y);
      gui.pushButton(SDL_BUTTON_LEFT, true, next.x, next.y);
      gui.pushButton(SDL_BUTTON_LEFT, false, next.x, next.y);
    }
    if (count == 40) {
      gui.release(SDL_SCANCODE_RETURN);
      gui.release(SDL_SCANCODE_LCTRL);
    }
  };
  waitForSubmitRelease(*gui.input());
  gui.input()->startNewScreen();
  EXPECT_EQ(gui.delayCount, 40);

  InfoScreen verdict(gui.window(), qmtest::shownTurn("Type it "));
  ScreenScript script(gui, 10, 400);
  const int waited = gui.delayCount;
  bool firstFrameSawTheClick = false;
  script.at(waited + 1, [&] { firstFrameSawTheClick = gui.mouse()->leftReleased; });
  // 600 ms into the page, a click of its own.
  script.at(waited + 60, [&] { script.click(next.x, next.y); });
  std::string result = "Totally Right Answer! (100%)\n";
  verdict.run(result, "NEXT!", "100.0%", false);
  EXPECT_FALSE(script.timedOut());
  EXPECT_TRUE(firstFrameSawTheClick);
  EXPECT_EQ(script.frames() - waited, 61);
}

class QuestionFrameCloseTest : public qmtest::GuiExamTest {
 protected:
  qmtest::GuiHarness gui{640, 480};
};

TEST_F(QuestionFrameCloseTest, TheWindowManagersCloseRequestIsTheQuitShortcut) {
  const struct {
    bool exam;
    const char* forced;  // the file's [CONFIG] examMode, or none
    bool honoured;
  } cases[] = {{false, nullptr, true}, {true, nullptr, false}, {false, "1", false}};
  for (const auto& c : cases) {
    gui.startNewLoop();
    gui.state() = WindowState{};
    gui.window().exam = c.exam;
    std::unordered_map<std::string, std::string> config;
    if (c.forced != nullptr) config["examMode"] = c.forced;
    gui.window().examByFile = blockAsksExam(config);
    gui.delayCount = 0;
    ChoiceScreen screen(gui.window(), smallTurn());
    ScreenScript script(gui, 10, 1000);
    bool pending = false;  // still waiting for a screen at frame 5
    script.at(2, [&] { gui.pushWindowEvent(SDL_WINDOWEVENT_CLOSE); });
    script.at(5, [&] {
      pending = gui.input()->closeRequested;
      // Nothing else ends the screen: the quit shortcut, where it is refused.
      screen.window.exam = false;
      screen.window.examByFile = false;
      gui.state().shortcutStates[3] = true;
    });
    std::string log;
    screen.run(log);
    gui.state().shortcutStates[3] = false;
    EXPECT_TRUE(screen.quitRequested);
    EXPECT_EQ(script.frames() <= 3, c.honoured) << c.exam << " " << script.frames();
    EXPECT_FALSE(pending) << "a refused request is gone";
  }
}

class QuestionFrameLeaveTest : public qmtest::GuiExamTest {
 protected:
  void pushWindowEvent(SDL_WindowEventID id) { gui.pushWindowEvent(id); }

  // The top-left pixel after a frame of a choice screen (an even row: no
  // scanline darkens it).
  int cornerRedAfterAFrame(bool exam, bool leaveCheck, SDL_WindowEventID event) {
    gui.window().exam = exam;
    ChoiceScreen screen(gui.window(), smallTurn());
    screen.leaveCheck = leaveCheck;
    ScreenScript script(gui, 1, 1000000);
    const int first = gui.delayCount + 1;
    int red = -1;
    script.at(first, [&] { pushWindowEvent(event); });
    script.at(first + 1, [&] {
      red = gui.pixel(0, 0).r;
      pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
      pushWindowEvent(SDL_WINDOWEVENT_ENTER);
      screen.window.exam = false;
      gui.state().shortcutStates[3] = true;
    });
    gui.pushMotion(300, 300);  // well inside, off the border
    std::string log;
    screen.run(log);
    gui.state().shortcutStates[3] = false;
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
      // The pointer still on the window: only the keyboard went elsewhere,
      // and the question shows (the report still has the leave).
      {true, true, SDL_WINDOWEVENT_FOCUS_LOST, false},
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
  gui.window().exam = true;
  gui.window().cheaterReports = true;
  gui.pushMotion(300, 300);
  ChoiceScreen screen(gui.window(), smallTurn());
  screen.leaveCheck = true;
  ScreenScript script(gui, 100);
  script.at(2, [&] { pushWindowEvent(SDL_WINDOWEVENT_LEAVE); });         // a fast exit
  script.at(4, [&] { pushWindowEvent(SDL_WINDOWEVENT_ENTER); });
  script.at(6, [&] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); });    // Alt+Tab
  script.at(8, [&] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); });
  script.at(10, [&] { gui.pushMotion(0, 200); });                        // the border
  script.at(12, [&] { gui.pushMotion(300, 300); });
  script.at(14, [&] {
    screen.window.exam = false;
    gui.state().shortcutStates[3] = true;
  });
  std::string log;
  screen.run(log);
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
  gui.window().exam = true;
  gui.pushMotion(300, 300);
  ChoiceScreen screen(gui.window(), smallTurn());
  screen.leaveCheck = true;
  ScreenScript script(gui, 100);
  script.at(2, [&] { pushWindowEvent(SDL_WINDOWEVENT_LEAVE); });
  script.at(4, [&] {
    pushWindowEvent(SDL_WINDOWEVENT_ENTER);
    screen.window.exam = false;
    gui.state().shortcutStates[3] = true;
  });
  std::string log;
  screen.run(log);
  EXPECT_EQ(log, "");
}

// Every frame of the three screens drawn once more directly and once through
// the screen's static layer (its still part from the texture, the moving parts
// over their own rectangles), every pixel compared, with the software
// renderer; with and without the scanlines.
class QuestionFrameLayerTest : public qmtest::GuiExamTest {
 protected:
  // Green, with a red stripe across its middle third.
  std::string makePicture(int width, int height) {
    const int stripeTop = height / 3, stripeBottom = stripeTop + height / 3;
    return qmtest::writePicture(dir.file("pic.png"), width, height, [&](int, int y) {
      return y >= stripeTop && y < stripeBottom ? SDL_Color{250, 40, 0, 255} : SDL_Color{0, 200, 90, 255};
    });
  }

  // After each of the first `frames` delays of the run, the frame shown drawn
  // both ways, before the script's own actions of that delay; then the
  // screen quits. (Register it before those actions: what they change
  // belongs to the next frame. One that changes what a frame draws also
  // moves the pointer, so that an idle screen wakes for it.) What the window
  // shows as the frame loop left it (drawn over the frame before, or not
  // drawn again at all) is compared too; each frame leaves the window
  // showing the frame drawn through the layer whole, as the loop would have
  // drawn it.
  void compareEveryFrame(QuestionFrame& screen, ScreenScript& script, int frames) {
    for (int frame = 1; frame <= frames; ++frame) {
      script.at(frame, [this, &screen, frame] {
        const int width = gui.window().width, height = gui.window().height;
        qmtest::readFrameInto(gui.renderer(), width, height, shown);
        if (screen.frameLayer().lastFrameCopiedChangesOnly()) ++framesOverShown;
        const FrameDifference difference = renderBothWays(
            gui, [&] { gui.loop().staticLayers = false; screen.redrawFrame(); },
            [&] { gui.loop().staticLayers = true; screen.redrawFrame(); }, &direct);
        if (screen.frameLayer().lastFrameCached()) ++cachedFrames;
        if (difference.count != 0 && differences.size() < 3)
          differences.push_back("frame " + std::to_string(frame) + ": " + difference.describe());
        const FrameDifference onWindow = qmtest::compareFrames(direct, shown, width);
        if (onWindow.count != 0 && differences.size() < 3)
          differences.push_back("frame " + std::to_string(frame) + " as shown: " + onWindow.describe());
      });
    }
    script.at(frames, [this] { gui.state().shortcutStates[shortcut::kQuitCtrlW] = true; });
  }

  void expectTheSameFrames(const std::string& what, int frames) {
    EXPECT_TRUE(differences.empty()) << what << ": " << differences.front();
    // Most frames went through the layer (those in which a capture reads
    // the window are drawn directly).
    EXPECT_GT(cachedFrames, frames / 2) << what;
    differences.clear();
    cachedFrames = 0;
    framesOverShown = 0;
  }

  // Wakes an idle screen for a change made from the test.
  void wake() { gui.pushMotion(600, 470); }

  qmtest::GuiHarness gui{640, 480};
  qmtest::TempDir dir;
  std::vector<std::string> differences;
  /// The window as the frame loop left it, and the frame drawn directly.
  std::vector<uint32_t> shown, direct;
  int cachedFrames = 0;
  /// Frames drawn over the frame the window showed, only what changed.
  int framesOverShown = 0;
};

TEST_F(QuestionFrameLayerTest, ChoiceScreenFramesAreTheFramesDrawnDirectly) {
  ExamTurn turn = smallTurn({"fork()",
                             "exec() replaces the program of the calling process with a new one, keeping "
                             "its process id, open files and working folder",
                             "wait()", "clone()"});
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "A question long enough to scroll above its options. ";
  const struct {
    const char* what;
    std::string text;
    bool image;
  } kinds[] = {{"a question with an image", "Which system call creates a process? ", true},
               {"a question that scrolls", longText + " ", false}};
  for (const auto& kind : kinds) {
    for (const bool scanlines : {true, false}) {
      gui.startNewLoop();
      gui.state() = WindowState{};
      gui.state().shortcutStates[shortcut::kScanlines] = scanlines;
      qmtest::showText(turn, kind.text);
      turn.question->image = kind.image ? makePicture(90, 60) : "";
      ChoiceScreen screen(gui.window(), turn);
      ScreenScript script(gui, 16, 1000000);
      const auto cell = [&](int option) { return screen.optionCells.at(static_cast<size_t>(option)); };
      const auto pointAt = [&](int option) { return qmtest::centreOf(cell(option)); };
      const int first = gui.delayCount;
      const auto at = [&](int frame, std::function<void()> action) { script.at(first + frame, std::move(action)); };
      compareEveryFrame(screen, script, first + 60);
      at(2, [&] { gui.pushMotion(pointAt(0).x, pointAt(0).y); });
      at(4, [&] { gui.pushMotion(pointAt(2).x + 7, pointAt(2).y); });
      // On the edge two cells share: both are under the pointer.
      at(6, [&] { gui.pushMotion(40, cell(3).y); });
      at(8, [&] { script.click(pointAt(1).x, pointAt(1).y, SDL_BUTTON_RIGHT); });
      at(10, [&] { script.click(pointAt(3).x, pointAt(3).y); });
      at(12, [&] { script.click(pointAt(1).x, pointAt(1).y); });  // the struck one: selected and unstruck
      at(14, [&] {
        gui.press(SDL_SCANCODE_3);
        gui.pushText("3");
      });
      at(16, [&] { gui.release(SDL_SCANCODE_3); });
      at(18, [&] {
        gui.pushMotion(100, 20);
        gui.pushWheel(-1);
      });
      at(20, [&] { gui.pushWheel(-1); });
      at(22, [&] { gui.state().shortcutStates[shortcut::kHelpCtrlH] = true; wake(); });
      at(25, [&] { gui.state().shortcutStates[shortcut::kHelpCtrlH] = false; wake(); });
      at(27, [&] { gui.loop().toasts.emplace_back(gui.now, "Exporting a PNG screenshot image..."); wake(); });
      at(29, [&] { gui.press(SDL_SCANCODE_F10); });
      at(33, [&] { gui.release(SDL_SCANCODE_F10); });
      // A stroke of the free-hand canvas (Left Ctrl held).
      at(35, [&] {
        gui.press(SDL_SCANCODE_LCTRL);
        gui.pushMotion(300, 300);
        gui.pushButton(SDL_BUTTON_LEFT, true, 300, 300);
      });
      at(37, [&] { gui.pushMotion(340, 320); });
      at(39, [&] {
        gui.pushButton(SDL_BUTTON_LEFT, false, 340, 320);
        gui.release(SDL_SCANCODE_LCTRL);
      });
      at(41, [&] { gui.pushMotion(pointAt(0).x, pointAt(0).y + 3); });
      std::string log;
      screen.run(log);
      expectTheSameFrames(std::string(kind.what) + (scanlines ? ", scanlines" : ", no scanlines"), 60);
    }
  }
}

TEST_F(QuestionFrameLayerTest, WrittenAnswerFramesAreTheFramesDrawnDirectly) {
  ExamTurn turn = qmtest::shownTurn("Which commands list the files of the working folder with their permissions? ");
  turn.kind = QuestionKind::kWritten;
  turn.question->image = makePicture(120, 40);
  for (const bool scanlines : {true, false}) {
    gui.startNewLoop();
    gui.state() = WindowState{};
    gui.state().shortcutStates[shortcut::kScanlines] = scanlines;
    AnswerScreen screen(gui.window(), turn);
    ScreenScript script(gui, 16, 1000000);
    const auto cellPoint = [&](int column, int line) {
      return SDL_Point{screen.textBox.x + 16 * column + 8, screen.textBox.y + 35 * line + 17};
    };
    const int first = gui.delayCount;
    const auto at = [&](int frame, std::function<void()> action) { script.at(first + frame, std::move(action)); };
    // Long enough for the caret to pulse through every alpha, 0 included.
    compareEveryFrame(screen, script, first + 180);
    at(2, [&] { gui.pushText("ls -l"); });
    at(4, [&] {
      gui.pushText("\n");
      gui.pushText("find .");
    });
    // The pointer over the box: its cell lights up and fades.
    at(6, [&] { gui.pushMotion(cellPoint(2, 0).x, cellPoint(2, 0).y); });
    // A selection dragged with the mouse.
    at(40, [&] {
      const SDL_Point from = cellPoint(0, 1);
      gui.pushMotion(from.x, from.y);
      gui.pushButton(SDL_BUTTON_LEFT, true, from.x, from.y);
    });
    at(42, [&] { gui.pushMotion(cellPoint(4, 1).x, cellPoint(4, 1).y); });
    at(44, [&] { gui.pushButton(SDL_BUTTON_LEFT, false, cellPoint(4, 1).x, cellPoint(4, 1).y); });
    at(60, [&] { gui.state().shortcutStates[shortcut::kGrid] = false; });
    at(70, [&] { gui.press(SDL_SCANCODE_INSERT); });  // the caret fills its cell
    at(72, [&] { gui.release(SDL_SCANCODE_INSERT); });
    at(90, [&] { gui.state().shortcutStates[shortcut::kGrid] = true; });
    at(100, [&] { gui.pushMotion(cellPoint(1, 1).x, cellPoint(1, 1).y); });
    // Typing on: only the rows that change are drawn again into the layer.
    int typed = 0;
    for (const char* key : {"x", " ", "-", "a", "\n", "p", "w", "d"}) {
      at(110 + 2 * typed++, [this, key] { gui.pushText(key); });
    }
    at(130, [&] {
      for (const char c : std::string(" and a line long enough to wrap onto the row below it"))
        gui.pushText(std::string(1, c));
    });
    at(134, [&] { gui.press(SDL_SCANCODE_BACKSPACE); });
    at(136, [&] { gui.release(SDL_SCANCODE_BACKSPACE); });
    at(140, [&] { gui.press(SDL_SCANCODE_UP); });
    at(142, [&] { gui.release(SDL_SCANCODE_UP); });
    at(144, [&] { gui.pushText("y"); });
    std::string log;
    screen.run(log);
    EXPECT_GE(screen.frameLayer().regionRebuilds(), 8u);
    EXPECT_GT(framesOverShown, 90);  // the caret pulses on, drawn over the frame before
    expectTheSameFrames(scanlines ? "scanlines" : "no scanlines", 180);
  }
}

TEST_F(QuestionFrameLayerTest, InformationFramesAreTheFramesDrawnDirectly) {
  ExamTurn turn = qmtest::shownTurn("Which system call creates a process? ");
  turn.question->info = "fork() returns twice: 0 in the child, the child's process id in the parent.";
  turn.question->image = makePicture(300, 300);
  for (const bool scanlines : {true, false}) {
    gui.startNewLoop();
    gui.state() = WindowState{};
    gui.state().shortcutStates[shortcut::kScanlines] = scanlines;
    InfoScreen screen(gui.window(), turn);
    ScreenScript script(gui, 16, 1000000);
    const int first = gui.delayCount;
    const auto at = [&](int frame, std::function<void()> action) { script.at(first + frame, std::move(action)); };
    compareEveryFrame(screen, script, first + 30);
    at(2, [&] { gui.pushMotion(100, 100); });
    at(4, [&] { gui.state().shortcutStates[shortcut::kHelpF1] = true; wake(); });
    at(6, [&] { gui.state().shortcutStates[shortcut::kHelpF1] = false; wake(); });
    at(8, [&] { gui.loop().toasts.emplace_back(gui.now, "BMP Screenshot saved..."); wake(); });
    at(10, [&] { gui.press(SDL_SCANCODE_F9); });
    at(14, [&] { gui.release(SDL_SCANCODE_F9); });
    std::string result = "Right Answer!!!\n\n [fork()]\n exec()\n";
    screen.run(result, "NEXT!", "Points: 100.0%\n1/1 done", false);
    expectTheSameFrames(scanlines ? "scanlines" : "no scanlines", 30);
  }
}

// A frame that would show what the window shows is neither drawn nor
// presented: a pointer moving inside one option's cell changes nothing on
// screen. A window event has the frame drawn again.
TEST_F(QuestionFrameLayerTest, AFrameThatChangesNothingIsNotDrawnAgain) {
  ChoiceScreen screen(gui.window(), smallTurn({"a", "b"}));
  ScreenScript script(gui, 16, 1000000);
  std::vector<uint64_t> presented;
  const auto note = [&] { presented.push_back(gui.loop().framesPresented); };
  for (int frame = 2; frame <= 41; ++frame) {
    script.at(frame, [&, frame] {
      note();
      const SDL_Rect cell = screen.optionCells.at(frame <= 21 ? 0 : 1);
      gui.pushMotion(cell.x + 5 + frame % 7, cell.y + 1 + frame % 3);  // inside one cell, then the next
    });
  }
  std::vector<uint32_t> shown, direct;
  script.at(42, [&] {
    note();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(gui.window().window);
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&event);
  });
  script.at(43, [&] {
    note();
    // The window shows what drawing the state directly gives.
    shown = qmtest::readFrame(gui.renderer(), gui.window().width, gui.window().height);
    gui.loop().staticLayers = false;
    screen.redrawFrame();
    direct = qmtest::readFrame(gui.renderer(), gui.window().width, gui.window().height);
    gui.loop().staticLayers = true;
    gui.state().shortcutStates[shortcut::kQuitCtrlW] = true;
  });
  std::string log;
  screen.run(log);
  ASSERT_EQ(presented.size(), 42u);
  // Frames 2-41 each move the pointer; the hover changes at frames 2 and 22
  // only, so the frames after them are drawn and presented, and no other.
  EXPECT_EQ(presented[1] - presented[0], 1u);
  EXPECT_EQ(presented[20] - presented[1], 0u);  // inside the first cell
  EXPECT_EQ(presented[21] - presented[20], 1u);  // into the second
  EXPECT_EQ(presented[40] - presented[21], 0u);
  EXPECT_EQ(presented[41] - presented[40], 1u);  // the window event
  const FrameDifference difference = qmtest::compareFrames(direct, shown, gui.window().width);
  EXPECT_EQ(difference.count, 0) << difference.describe();
}

class QuestionFrameThemeTest : public qmtest::GuiExamTest {};

// A screen that the student drives through `script`, run until the quit
// shortcut ends it.
using ScriptedScreen = std::function<void(GuiWindow&, ScreenScript&)>;

TEST_F(QuestionFrameThemeTest, AfterAThemeSwitchEveryPixelIsAsOnAScreenMadeInThatTheme) {
  const ExamTurn choice = smallTurn({"first", "second", "third"});
  const struct {
    const char* what;
    ScriptedScreen run;
  } cases[] = {
      {"choice page, one option chosen and one struck",
       [&](GuiWindow& window, ScreenScript& script) {
         ChoiceScreen screen(window, choice);
         script.at(1, [&] { script.clickIn(screen.optionCells[0]); });
         script.at(3, [&] { script.clickIn(screen.optionCells[1], SDL_BUTTON_RIGHT); });
         std::string log;
         screen.run(log);
       }},
      {"verdict page",
       [&](GuiWindow& window, ScreenScript&) {
         ExamTurn turn = smallTurn();
         turn.question->info = "Some information.";
         InfoScreen screen(window, turn);
         std::string result = "Right Answer!!!\n\n";
         screen.run(result, "NEXT!", "100.0%\n1/1 done", false);
       }},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> frames[2];
    for (const bool switched : {true, false}) {
      qmtest::GuiHarness gui{640, 480};
      ScreenScript script(gui, 10);
      if (switched) {
        // The theme keys act 250 ms after the last switch (here: the start).
        script.at(5, [&] { gui.press(SDL_SCANCODE_F12); });
        script.at(40, [&] { gui.release(SDL_SCANCODE_F12); });
      } else {
        gui.state().themeId = 1;
      }
      script.at(45, [&] { gui.state().shortcutStates[shortcut::kQuitCtrlW] = true; });
      c.run(gui.window(), script);
      ASSERT_FALSE(script.timedOut()) << c.what;
      ASSERT_EQ(gui.state().themeId, 1) << c.what;
      frames[switched ? 0 : 1] = qmtest::readFrame(gui.renderer(), 640, 480);
    }
    const FrameDifference difference = qmtest::compareFrames(frames[1], frames[0], 640);
    EXPECT_EQ(difference.count, 0) << c.what << ": " << difference.describe();
  }
}

class QuestionFrameHelpTest : public qmtest::GuiExamTest {};

// The key help shows whole where it fits; where it does not, Page Down moves
// it, and the question under it (long enough to scroll) stays still until
// the help goes.
TEST_F(QuestionFrameHelpTest, TheKeyHelpScrollsWhereItDoesNotFitAndThePageUnderItStays) {
  const struct {
    int width, height;
    bool scrolls;
  } cases[] = {{640, 480, true}, {1024, 768, false}};
  std::string question;
  for (int i = 0; i < 60; ++i) question += "A question long enough to scroll above its options. ";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    qmtest::GuiHarness gui(c.width, c.height);
    gui.state().shortcutStates[2] = false;
    ChoiceScreen screen(gui.window(), qmtest::shownTurn(question + " ", {"a"}));
    ScreenScript script(gui);
    // The help's first three lines of text.
    const SDL_Rect box = helpBox(c.width, c.height);
    const SDL_Rect top{box.x + 10, box.y, box.w / 2, 3 * kScreenLineHeight};
    std::vector<uint32_t> before, after;
    const auto pixelsOf = [&](const SDL_Rect& area) {
      std::vector<uint32_t> pixels;
      for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
          const SDL_Color colour = gui.pixel(x, y);
          pixels.push_back(uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b);
        }
      return pixels;
    };
    int firstLineUnderTheHelp = -1;
    // The help switched on as F1 does it, the screen woken to show it.
    script.at(1, [&] {
      gui.state().shortcutStates[5] = true;
      gui.pushMotion(1, 1);
    });
    script.at(3, [&] {
      before = pixelsOf(top);
      gui.tap(SDL_SCANCODE_PAGEDOWN);
    });
    script.at(5, [&] {
      after = pixelsOf(top);
      firstLineUnderTheHelp = screen.questionFirstLine;
      gui.state().shortcutStates[5] = false;
      gui.pushMotion(2, 2);
    });
    script.at(7, [&] { gui.tap(SDL_SCANCODE_PAGEDOWN); });
    script.at(9, [&] { gui.state().shortcutStates[3] = true; });
    std::string log;
    screen.run(log);
    EXPECT_EQ(before != after, c.scrolls);
    EXPECT_EQ(firstLineUnderTheHelp, 0);
    // Without the help, the page keys move the question again.
    EXPECT_GT(screen.questionFirstLine, 0);
    gui.state().shortcutStates[3] = false;
  }
}

}  // namespace
}  // namespace qm
