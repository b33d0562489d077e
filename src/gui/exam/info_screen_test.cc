/*
 * Tests the any-key rule on its own, then drives InfoScreen through scripted frames in a test
 * window. The tests check which keys and clicks leave a card or a verdict page, and how a held
 * Return or a theme switch affects leaving. They also check where the image, the info block, the
 * footer and the verdict land in pixels. Each screen test schedules input on frame numbers with
 * ScreenScript and ends the run by a click, a key or a shortcut state; timedOut means the screen
 * never left. Expected positions are worked out in 21-pixel lines.
 */
#include "gui/exam/info_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/button_click.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/theme_keys.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/text_layout.h"
#include "support/gui_exam_fixture.h"
#include "support/gui_harness.h"
#include "support/screen_script.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"

namespace qm {
namespace {

using qmtest::GuiHarness;
using qmtest::ScreenScript;

TEST(AnyKeyTest, APressThatTypesOrAReturnCounts) {
  // text is what the key typed, empty for keys that type nothing such as Return, Shift or F5.
  const auto press = [](SDL_Scancode scancode, const char* text, bool repeat = false) {
    return KeyPress{scancode, SDL_GetKeyFromScancode(scancode), 0, repeat, text};
  };
  const struct {
    const char* what;
    std::vector<KeyPress> presses;
    bool key;
  } cases[] = {
      {"none", {}, false},
      {"a letter", {press(SDL_SCANCODE_A, "a")}, true},
      {"a space", {press(SDL_SCANCODE_SPACE, " ")}, true},
      {"Return", {press(SDL_SCANCODE_RETURN, "")}, true},
      {"the keypad's Enter", {press(SDL_SCANCODE_KP_ENTER, "")}, true},
      {"Shift", {press(SDL_SCANCODE_LSHIFT, "")}, false},
      {"F5, then a letter", {press(SDL_SCANCODE_F5, ""), press(SDL_SCANCODE_B, "b")}, true},
      {"a key's repeat", {press(SDL_SCANCODE_A, "a", true)}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(anyKeyPressed(c.presses), c.key) << c.what;
}

class InfoScreenTest : public qmtest::GuiExamTest {
 protected:
  // The file name carries the height, so each case of a table writes its own picture.
  std::string makePicture(int width, int height) {
    return qmtest::writePicture(dir.file("pic" + std::to_string(height) + ".png"), width, height,
                                SDL_Color{0, 255, 0, 255});
  }

  void clickNext(ScreenScript& script) { script.clickButton(buttonBox(gui.window().width)); }

  GuiHarness gui{640, 480};
  qmtest::TempDir dir;
  // One shown question; tests change its image and info before building a screen.
  ExamTurn turn = qmtest::shownTurn("2+2? ");
};

TEST_F(InfoScreenTest, AnAnyKeyCardGoesOnAKeyThatTypesOrAClick) {
  // A click `after` ms into the card.
  const auto click = [](GuiHarness& g, uint8_t button, uint32_t after) {
    g.advance(after);
    g.pushButton(button, true, 50, 50);
    g.pushButton(button, false, 50, 50);
  };
  const struct {
    const char* what;
    std::function<void(GuiHarness&)> act;
    bool leaves;
  } cases[] = {
      {"letter", [](GuiHarness& g) { g.type(SDL_SCANCODE_A, "a"); }, true},
      {"digit", [](GuiHarness& g) { g.type(SDL_SCANCODE_5, "5"); }, true},
      {"space", [](GuiHarness& g) { g.type(SDL_SCANCODE_SPACE, " "); }, true},
      {"return", [](GuiHarness& g) { g.press(SDL_SCANCODE_RETURN); }, true},
      {"right click", [&](GuiHarness& g) { click(g, SDL_BUTTON_RIGHT, kButtonGuardMs); }, true},
      {"middle click", [&](GuiHarness& g) { click(g, SDL_BUTTON_MIDDLE, kButtonGuardMs); }, true},
      {"left click", [&](GuiHarness& g) { click(g, SDL_BUTTON_LEFT, kButtonGuardMs); }, true},
      {"right button pressed, not let go", [](GuiHarness& g) {
         // Pressed but never released: a click counts only at its release.
         g.advance(kButtonGuardMs);
         g.pushButton(SDL_BUTTON_RIGHT, true, 50, 50);
       }, false},
      // The second click of a double click that left the card before.
      {"a click 120 ms into the card", [&](GuiHarness& g) { click(g, SDL_BUTTON_LEFT, 120); }, false},
      {"the release of a press made before the card", [](GuiHarness& g) {
         // Only a release arrives, so its press began before the card and does not count.
         g.advance(kButtonGuardMs);
         g.pushButton(SDL_BUTTON_LEFT, false, 50, 50);
       }, false},
      {"shift", [](GuiHarness& g) { g.press(SDL_SCANCODE_LSHIFT); }, false},
      {"arrow", [](GuiHarness& g) { g.press(SDL_SCANCODE_LEFT); }, false},
      {"F5", [](GuiHarness& g) { g.press(SDL_SCANCODE_F5); }, false},
  };
  // Each case starts from a fresh loop, default window state, no delays counted, buttons up and no
  // presses left over, so no case leaks into the next.
  for (const auto& c : cases) {
    gui.startNewLoop();
    gui.state() = WindowState{};
    gui.delayCount = 0;
    gui.releaseAll();
    gui.input()->keyPresses.clear();
    gui.startNewLoop();  // the right button of its case is never let go
    InfoScreen screen(gui.window(), turn);
    ScreenScript script(gui, 1, 60);
    script.at(2, [&] { c.act(gui); });
    std::string result;
    screen.run(result, "Any Key", "", true);
    // A timed-out script means the card stayed up through all its frames, so it did not leave.
    EXPECT_EQ(!script.timedOut(), c.leaves) << c.what;
  }
}

// The press on frame 2 alone does not leave; the run ends only with the release on frame 40, hence
// at least 40 frames.
TEST_F(InfoScreenTest, ALeftButtonLeavesTheCardOnlyAtItsRelease) {
  InfoScreen screen(gui.window(), turn);
  ScreenScript script(gui);
  script.at(2, [&] {
    gui.advance(kButtonGuardMs);
    gui.pushButton(SDL_BUTTON_LEFT, true, 50, 50);
  });
  script.at(40, [&] { gui.pushButton(SDL_BUTTON_LEFT, false, 50, 50); });
  std::string result;
  screen.run(result, "Any Key", "", true);
  EXPECT_FALSE(script.timedOut());
  EXPECT_GE(script.frames(), 40);
}

TEST_F(InfoScreenTest, AReturnHeldFromTheCardBeforeDoesNotCloseTheNext) {
  gui.press(SDL_SCANCODE_RETURN);
  gui.input()->update();  // the card before took the press
  InfoScreen screen(gui.window(), turn);
  ScreenScript script(gui, 10, 400);
  // The system's key repeat and mouse motion while the key is held.
  for (int frame = 2; frame < 150; frame += 10) script.at(frame, [&] { gui.repeat(SDL_SCANCODE_RETURN); gui.pushMotion(5, 5); });
  // The key goes up on frame 150 and a fresh press on 160 closes the card, so the repeats and
  // motion before it left nothing behind: at least 160 frames.
  script.at(150, [&] { gui.release(SDL_SCANCODE_RETURN); });
  script.at(160, [&] { gui.press(SDL_SCANCODE_RETURN); });
  std::string result;
  screen.run(result, "Any Key", "", true);
  EXPECT_FALSE(script.timedOut());
  EXPECT_GE(script.frames(), 160);
}

// Outside any-key mode typed letters do nothing; the button clicked on frame 10 ends the run with
// 11 frames counted.
TEST_F(InfoScreenTest, ANextPageIgnoresLettersAndGoesOnItsButton) {
  InfoScreen screen(gui.window(), turn);
  ScreenScript script(gui);
  script.at(2, [&] { gui.pushText("abc"); });
  script.at(10, [&] {
    script.clickButton(buttonBox(gui.window().width));
  });
  std::string result = "Right Answer!!!\n\n";
  screen.run(result, "NEXT!", "100.0%\n1/1 done", false);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(script.frames(), 11);
}

TEST_F(InfoScreenTest, AfterAThemeSwitchTheButtonIsAsReadyAsItWas) {
  // The page has been up a second when F12 recolours it: it takes a click on
  // its button at once, as before.
  ScreenScript script(gui, 10);
  InfoScreen page(gui.window(), turn);
  script.at(100, [&] { gui.press(SDL_SCANCODE_F12); });
  script.at(101, [&] { gui.release(SDL_SCANCODE_F12); });
  script.at(102, [&] { script.clickIn(buttonBox(gui.window().width)); });
  std::string result = "Right Answer!!!\n\n";
  page.run(result, "NEXT!", "footer", false);
  EXPECT_FALSE(script.timedOut());
  // themeId 1 after one F12 shows the switch happened before the click on frame 102 was taken.
  EXPECT_EQ(gui.state().themeId, 1);
  EXPECT_EQ(script.frames(), 103);
}

// Worked cases: a 64x300 picture is scaled to 225 high and 64 * 225 / 300 = 48 wide; a 100-high
// one keeps its size; a one-line result pushes it down one 21-pixel line.
TEST_F(InfoScreenTest, ImagesAreCappedAt225AndSitUnderTheResult) {
  const struct {
    int height;
    const char* result;
    SDL_Rect expected;
  } cases[] = {
      // One question line: the image sits 5 pixels under it without a result.
      {300, "", SDL_Rect{10, 36, 48, 225}},
      {100, "", SDL_Rect{10, 36, 64, 100}},
      {100, "Right Answer!!!\n", SDL_Rect{10, 36 + 21, 64, 100}},
  };
  for (const auto& c : cases) {
    turn.question->image = makePicture(64, c.height);
    InfoScreen screen(gui.window(), turn);
    ScreenScript script(gui, 1, 1000000);
    // Shortcut state 3, set on the next frame, ends the run; it is cleared afterwards so the next
    // case starts without it.
    script.at(gui.delayCount + 1, [&] { gui.state().shortcutStates[3] = true; });
    std::string result = c.result;
    screen.run(result, "NEXT!", "", false);
    gui.state().shortcutStates[3] = false;
    EXPECT_EQ(screen.imageBox.x, c.expected.x);
    EXPECT_EQ(screen.imageBox.y, c.expected.y) << c.height << " " << c.result;
    EXPECT_EQ(screen.imageBox.w, c.expected.w) << c.height;
    EXPECT_EQ(screen.imageBox.h, c.expected.h) << c.height;
  }
}

// The loader's message ends up in result and the missing picture gets a zero-height box, so the
// info block starts at the image box's y.
TEST_F(InfoScreenTest, AMissingImageIsReportedInTheResultAndTakesNoRoom) {
  turn.question->image = dir.file("gone.png");
  InfoScreen screen(gui.window(), turn);
  ScreenScript script(gui);
  script.at(1, [&] { gui.state().shortcutStates[3] = true; });
  std::string result;
  screen.run(result, "NEXT!", "", false);
  EXPECT_EQ(result, "(Failed to read the image " + dir.file("gone.png") + " from disk: No such file or directory...)\n");
  EXPECT_EQ(screen.imageBox.h, 0);
  EXPECT_EQ(screen.infoBox.y, screen.imageBox.y);
}

// The block's height must come from the narrow wrap with the trailing blank; the ASSERT checks
// that the wider wrap gives fewer lines for this text, so a box sized from it would be too short.
TEST_F(InfoScreenTest, TheInfoBlockIsAsHighAsTheWrapItShowsAndExamModeHidesIt) {
  std::string info;
  for (int word = 0; word < 40; ++word) info += "information ";
  turn.question->info = info;
  Fn::Text::TextJustifier justifier;
  justifier.justify("Info:\n" + info + " ", narrowColumns(640));
  const int drawnLines = justifier.lineCount;
  justifier.justify("Info:\n" + info, fullColumns(640));
  ASSERT_GT(drawnLines, justifier.lineCount);  // the fault this guards against

  // Exam mode still sizes the block to the same height but hides it, so the footer sits 5 below
  // infoBox.y there and 10 below the block's bottom otherwise.
  for (const bool exam : {false, true}) {
    gui.window().exam = exam;
    InfoScreen screen(gui.window(), turn);
    ScreenScript script(gui, 1, 1000000);
    script.at(gui.delayCount + 1, [&] { clickNext(script); });
    std::string result;
    screen.run(result, "NEXT!", "footer", false);
    // Reset straight after the run so the next case starts outside exam mode.
    gui.window().exam = false;
    EXPECT_EQ(screen.infoBox.h, 21 * drawnLines) << exam;
    const int footerY = exam ? screen.infoBox.y + 5 : screen.infoBox.y + screen.infoBox.h + 10;
    EXPECT_EQ(screen.footerBox.y, footerY) << exam;
  }
}

TEST_F(InfoScreenTest, WithoutInfoTheFooterSitsTenPixelsUnderTheBlockAboveIt) {
  for (const bool exam : {false, true}) {
    gui.window().exam = exam;
    InfoScreen screen(gui.window(), turn);
    ScreenScript script(gui, 1, 1000000);
    script.at(gui.delayCount + 1, [&] { clickNext(script); });
    std::string result;
    screen.run(result, "NEXT!", "footer", false);
    gui.window().exam = false;
    // Question bottom 31, then 5, then (outside exam mode) the empty block's 5.
    EXPECT_EQ(screen.footerBox.y, exam ? 31 + 5 + 5 : 31 + 5 + 5 + 5) << exam;
  }
}

TEST_F(InfoScreenTest, UnderALongQuestionTheVerdictInfoAndPointsStayOnScreen) {
  std::string text;
  while (text.size() < 5000) text += "A rather long question. ";
  qmtest::showText(turn, text + " ");
  turn.question->info = "Because four.";
  InfoScreen screen(gui.window(), turn);
  ScreenScript script(gui, 10);
  std::vector<int> firstLines;
  script.at(1, [&] {
    gui.pushMotion(300, 100);  // over the question
    gui.pushWheel(-1);         // a notch towards the student
  });
  script.at(2, [&] {
    // After the wheel notch over the question the first question line is 3.
    firstLines.push_back(screen.questionFirstLine);
    gui.press(SDL_SCANCODE_PAGEDOWN);
  });
  script.at(4, [&] {
    firstLines.push_back(screen.questionFirstLine);
    gui.release(SDL_SCANCODE_PAGEDOWN);
    clickNext(script);
  });
  std::string result = "Right Answer!!!\n\n";
  screen.run(result, "NEXT!", "100.0%\n1/1 done", false);
  EXPECT_FALSE(script.timedOut());
  // The result's two lines, the info block's two and the footer's two keep
  // 480 - 10 - 2 x 21 - 5 - 2 x 21 - 5 - 5 - 2 x 21 = 329 pixels: 15 lines.
  ASSERT_GT(screen.layout.textLines, 15);
  EXPECT_EQ(screen.questionArea.h, 15 * 21);
  // The question starts at 10 and takes 15 lines, then come the two-line result and 5 pixels: the
  // info block starts at 10 + 315 + 42 + 5 = 372.
  EXPECT_EQ(screen.infoBox.y, 10 + 15 * 21 + 2 * 21 + 5);
  EXPECT_EQ(screen.footerBox.y + screen.footerBox.h, 10 + 15 * 21 + 2 * 21 + 5 + 2 * 21 + 5 + 5 + 2 * 21);
  EXPECT_LE(screen.footerBox.y + screen.footerBox.h, 480);
  // One PageDown moves the first line by 14, one less than the 15 lines shown.
  EXPECT_EQ(firstLines, (std::vector<int>{3, 3 + 14}));
}

TEST_F(InfoScreenTest, AVerdictTallerThanTheWindowScrollsWithTheWholePageUnderNext) {
  // A 60-line question, a verdict listing two long options, a long
  // information text and the points: the page scrolls as a whole and its end
  // (the points) comes into view; the question keeps all its lines.
  std::string text;
  for (int line = 1; line <= 60; ++line) text += "Question line " + std::to_string(line) + ".\n";
  // The final line break becomes a blank, so the question ends in a blank rather than a line
  // break.
  text.back() = ' ';
  qmtest::showText(turn, text);
  std::string& info = turn.question->info;
  while (info.size() < 1900) info += "Information text about the question. ";
  // The right option in brackets, then the wrong one after "2. ", each long enough to wrap over
  // many lines.
  std::string result = "\n1.[";
  while (result.size() < 750) result += "right option words ";
  result += "]\n2. ";
  while (result.size() < 1500) result += "wrong option words ";
  result += " Wrong!\n\nWrong Answer!!!\n\n";
  InfoScreen screen(gui.window(), turn);
  ScreenScript script(gui, 30);
  SDL_Rect footerAtTop{};
  script.at(1, [&] {
    // Read on the first frame, with the page unscrolled: the footer then starts below the
    // 480-pixel window.
    footerAtTop = screen.footerBox;
    gui.press(SDL_SCANCODE_PAGEDOWN);
  });
  // PageDown held from frame 1 to 90 scrolls to the page's end, where the footer's bottom rests 10
  // pixels above the window's.
  script.at(90, [&] {
    gui.release(SDL_SCANCODE_PAGEDOWN);
    clickNext(script);
  });
  screen.run(result, "NEXT!", "0.0%\n1/1 done (0/1 right) in 14.64 secs...", false);
  EXPECT_FALSE(script.timedOut());
  EXPECT_TRUE(screen.pageScrolls);
  EXPECT_GT(footerAtTop.y, 480);
  EXPECT_EQ(screen.questionArea.h, 60 * 21);  // not squeezed
  EXPECT_EQ(screen.footerBox.y + screen.footerBox.h, 480 - 10);
  EXPECT_EQ(screen.footerBox.h, 2 * 21);
  // The verdict's lines, the information's and the footer's: all drawn
  // beside the button.
  for (const std::string* text : {&screen.layout.feedback, &screen.layout.info}) {
    size_t start = 0;
    while (start < text->size()) {
      const size_t end = std::min(text->find('\n', start), text->size());
      // Each wrapped line of the verdict and of the info block is at most questionColumns(640)
      // plus one characters long.
      EXPECT_LE(end - start, static_cast<size_t>(questionColumns(640)) + 1);
      start = end + 1;
    }
  }
}

class VerdictPageTest : public qmtest::GuiExamTest {
 protected:
  GuiHarness gui{1024, 768};
};

TEST_F(VerdictPageTest, EveryLineOfTheVerdictStartsALineOfThePageWhereverOptionsWrap) {
  // A skipped question of fourteen options of about 95 characters, listed as
  // the verdict lists them: in a window 1024 wide several wrap with their
  // last word filling the rest of a line.
  std::string result = "\n";
  for (int number = 1; number <= 14; ++number) {
    std::string option = "Option number " + std::to_string(number) + " of the question, with words enough to wrap around here,";
    while (option.size() < 90) option += " x";
    option += " end" + std::to_string(number);
    // The first option gets brackets and the others a blank after the number, e.g. "1.[Option
    // number 1 ...]" and "2. Option number 2 ...".
    result += std::to_string(number) + (number == 1 ? ".[" + option + "]" : ". " + option) + "\n";
  }
  result += "Don't you even try?\n";
  InfoScreen screen(gui.window(), qmtest::shownTurn("Fourteen options of about ninety-five characters "));
  ScreenScript script(gui, 10);
  script.at(1, [&] { gui.state().shortcutStates[3] = true; });
  screen.run(result, "NEXT!", "0.0%\n1/1 done (0/1 right) in 6.10 secs...", false);

  // The first word of every line of the verdict starts a line of the page.
  const std::string& shown = screen.layout.feedback;
  std::istringstream lines(result);
  int checked = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    // The text up to the first blank is the line's first word; finding it after a line break and
    // before a blank shows that it opens a line of the page.
    EXPECT_NE(shown.find("\n" + line.substr(0, line.find(' ')) + " "), std::string::npos)
        << "\"" << line << "\" runs on from the line before:\n" << shown;
    ++checked;
  }
  // Fourteen options and the closing line make 15 non-empty lines.
  EXPECT_EQ(checked, 15);
  EXPECT_EQ(screen.resultBox.h, 21 * screen.layout.feedbackLines);
}

// askQuestionPopup runs the card itself: F12 on frame 2 switches the theme, and Ctrl+W on frame 40
// ends the card through quit.
TEST_F(InfoScreenTest, QuitAndThemeKeysOnACard) {
  ScreenScript script(gui, 10);
  script.at(2, [&] { gui.press(SDL_SCANCODE_F12); });
  script.at(40, [&] {
    EXPECT_EQ(gui.state().themeId, 1);
    gui.release(SDL_SCANCODE_F12);
    gui.press(SDL_SCANCODE_LCTRL);
    gui.press(SDL_SCANCODE_W);
  });
  bool quit = false;
  askQuestionPopup(gui.window(), "Card ", "", quit);
  EXPECT_FALSE(script.timedOut());
  EXPECT_TRUE(quit);
  EXPECT_GE(script.frames(), 40);
}

}  // namespace
}  // namespace qm
