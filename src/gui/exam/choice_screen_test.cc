#include "gui/exam/choice_screen.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "config/color_themes.h"
#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/exam/option_marks.h"
#include "gui/exam/screen_layout.h"
#include "gui/exam/theme_keys.h"
#include "gui/input_state.h"
#include "gui/text_layout.h"
#include "support/gui_exam_fixture.h"
#include "support/gui_harness.h"
#include "support/screen_script.h"
#include "support/temp_dir.h"
#include "util/text.h"

namespace qm {
namespace {

using qmtest::centreOf;
using qmtest::GuiHarness;
using qmtest::ScreenScript;

ExamTurn choiceTurn(int options) {
  std::vector<std::string> texts;
  for (int i = 0; i < options; ++i) texts.push_back("option " + std::to_string(i + 1));
  return qmtest::shownTurn("Which one? ", texts);
}

std::string longText(size_t size) {
  std::string text;
  while (text.size() < size) text += "A rather long question. ";
  return text + " ";
}

class ChoiceScreenTest : public qmtest::GuiExamTest {
 protected:
  GuiHarness gui{640, 480};
};

TEST_F(ChoiceScreenTest, ClicksMoveTheSelectionAndTheButtonHandsTheAnswerIn) {
  ChoiceScreen screen(gui.window(), choiceTurn(3));
  ScreenScript script(gui);
  const auto clickOption = [&](int option) {
    script.clickIn(screen.optionCells.at(static_cast<size_t>(option)));
  };
  std::vector<std::vector<bool>> seen;
  script.at(2, [&] { clickOption(1); });
  script.at(3, [&] { seen.push_back(screen.selection); clickOption(2); });
  script.at(4, [&] { seen.push_back(screen.selection); clickOption(2); });
  script.at(5, [&] { seen.push_back(screen.selection); clickOption(0); });
  script.at(6, [&] {
    script.clickButton(buttonBox(gui.window().width));
  });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(script.frames(), 7);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::vector<bool>{false, true, false}));
  EXPECT_EQ(seen[1], (std::vector<bool>{false, false, true}));
  EXPECT_EQ(seen[2], (std::vector<bool>{false, false, false}));
  EXPECT_EQ(chosenOption(screen.selection), 0);
  EXPECT_FALSE(screen.quitRequested);
  EXPECT_FALSE(screen.themeSwitched);
  EXPECT_EQ(log, "");
}

TEST_F(ChoiceScreenTest, ARightClickStrikesAndUnselectsALeftClickSelectsAndUnstrikes) {
  ChoiceScreen screen(gui.window(), choiceTurn(2));
  ScreenScript script(gui);
  std::vector<std::vector<bool>> selections, strikes;
  const auto note = [&] {
    selections.push_back(screen.selection);
    strikes.push_back(screen.strikes);
  };
  const auto clickOption = [&](int option, uint8_t button) {
    const SDL_Point at = centreOf(screen.optionCells.at(static_cast<size_t>(option)));
    script.click(at.x, at.y, button);
  };
  script.at(2, [&] { clickOption(1, SDL_BUTTON_LEFT); });
  script.at(3, [&] { note(); clickOption(1, SDL_BUTTON_RIGHT); });
  script.at(4, [&] { note(); clickOption(1, SDL_BUTTON_LEFT); });
  script.at(5, [&] { note(); gui.state().shortcutStates[3] = true; });
  std::string log;
  screen.run(log);
  ASSERT_EQ(selections.size(), 3u);
  EXPECT_EQ(selections[1], (std::vector<bool>{false, false}));
  EXPECT_EQ(strikes[1], (std::vector<bool>{false, true}));
  EXPECT_EQ(selections[2], (std::vector<bool>{false, true}));
  EXPECT_EQ(strikes[2], (std::vector<bool>{false, false}));
  EXPECT_TRUE(screen.quitRequested);
}

TEST_F(ChoiceScreenTest, ADigitKeyChoosesAndReturnSubmits) {
  ChoiceScreen screen(gui.window(), choiceTurn(3));
  ScreenScript script(gui, 10);
  script.at(1, [&] {
    gui.press(SDL_SCANCODE_2);
    gui.pushText("2");
  });
  script.at(2, [&] {
    gui.release(SDL_SCANCODE_2);
    gui.press(SDL_SCANCODE_RETURN);
  });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(chosenOption(screen.selection), 1);
  // The first Return of the process submits in the frame that sees it.
  EXPECT_EQ(script.frames(), 3);
}

TEST_F(ChoiceScreenTest, ADigitHeldFromTheScreenBeforeChoosesNothingUntilPressedAgain) {
  // The digit went down on the page before and is still down as this
  // question appears.
  gui.press(SDL_SCANCODE_2);
  gui.pushText("2");
  gui.input()->update();
  gui.input()->startNewScreen();
  ChoiceScreen screen(gui.window(), choiceTurn(3));
  ScreenScript script(gui, 10, 400);
  for (int frame = 2; frame < 60; frame += 5) script.at(frame, [&] { gui.repeat(SDL_SCANCODE_2); });
  std::vector<bool> whileHeld, pressedAgain;
  script.at(60, [&] {
    whileHeld = screen.selection;
    gui.release(SDL_SCANCODE_2);
  });
  script.at(70, [&] {
    gui.press(SDL_SCANCODE_2);
    gui.pushText("2");
  });
  script.at(72, [&] {
    pressedAgain = screen.selection;
    gui.state().shortcutStates[3] = true;
  });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(whileHeld, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(pressedAgain, (std::vector<bool>{false, true, false}));
}

TEST_F(ChoiceScreenTest, AQuestionWithoutOptionsIsSkippedByAnySubmit) {
  ChoiceScreen screen(gui.window(), choiceTurn(0));
  ScreenScript script(gui);
  script.at(1, [&] {
    script.clickButton(buttonBox(gui.window().width));
  });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(chosenOption(screen.selection), -1);
  EXPECT_TRUE(screen.optionCells.empty());
}

TEST_F(ChoiceScreenTest, QuitIsHonouredOutsideExamModeAndRefusedInIt) {
  for (const bool exam : {false, true}) {
    gui.startNewLoop();
    gui.state() = WindowState{};
    gui.window().exam = exam;
    gui.delayCount = 0;
    ChoiceScreen screen(gui.window(), choiceTurn(2));
    ScreenScript script(gui, 10, 120);
    script.at(1, [&] {
      gui.press(SDL_SCANCODE_LCTRL);
      gui.press(SDL_SCANCODE_W);
    });
    script.at(120, [&] { screen.window.exam = false; });  // the limit's quit goes through
    std::string log;
    screen.run(log);
    gui.releaseAll();
    EXPECT_TRUE(screen.quitRequested) << exam;
    // Refused in exam mode until the test's frame limit forced it.
    EXPECT_EQ(script.timedOut(), exam) << exam;
    gui.window().exam = false;
    gui.state().shortcutStates[3] = false;
  }
}

TEST_F(ChoiceScreenTest, AThemeKeyRecoloursTheScreenWhichRunsOn) {
  // Scanlines off, so every pixel row shows the clear colour.
  gui.state().shortcutStates[2] = false;
  ChoiceScreen screen(gui.window(), choiceTurn(2));
  ScreenScript script(gui, 10);
  script.at(1, [&] { script.clickIn(screen.optionCells[0]); });
  // The theme keys act 250 ms after the last switch (here: the start).
  script.at(2, [&] { gui.press(SDL_SCANCODE_F12); });
  script.at(40, [&] { gui.release(SDL_SCANCODE_F12); });
  script.at(42, [&] { gui.state().shortcutStates[3] = true; });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(gui.state().themeId, 1);
  EXPECT_EQ(chosenOption(screen.selection), 0);
  const SDL_Color corner = gui.pixel(320, 470);
  EXPECT_EQ((std::vector<int>{corner.r, corner.g, corner.b}), (std::vector<int>{2, 18, 71}));
}

TEST_F(ChoiceScreenTest, AThemeSwitchKeepsTheSelectionTheStrikesAndTheScroll) {
  // Fourteen long options: a page that scrolls.
  ExamTurn turn = choiceTurn(14);
  for (std::string& option : turn.options.texts) option += " " + longText(240);
  ChoiceScreen screen(gui.window(), turn);
  ScreenScript script(gui, 10);
  script.at(1, [&] {
    gui.pushMotion(300, 300);
    gui.pushWheel(-1);  // two notches down the page
    gui.pushWheel(-1);
  });
  script.at(2, [&] { script.clickIn(screen.optionCells[2]); });
  script.at(3, [&] { script.clickIn(screen.optionCells[3], SDL_BUTTON_RIGHT); });
  script.at(4, [&] { script.clickIn(screen.optionCells[4], SDL_BUTTON_RIGHT); });
  std::vector<bool> selection, strikes;
  std::vector<SDL_Rect> cells, cellsAfter;
  int offset = 0;
  script.at(5, [&] {
    selection = screen.selection;
    strikes = screen.strikes;
    cells = screen.optionCells;
    offset = screen.pageOffset;
    gui.press(SDL_SCANCODE_F12);
  });
  script.at(40, [&] { gui.release(SDL_SCANCODE_F12); });
  script.at(42, [&] {
    cellsAfter = screen.optionCells;
    gui.state().shortcutStates[3] = true;
  });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(gui.state().themeId, 1);
  ASSERT_EQ(offset, 2 * 3 * 21);
  ASSERT_EQ(chosenOption(selection), 2);
  ASSERT_TRUE(strikes[3] && strikes[4]);
  EXPECT_EQ(screen.selection, selection);
  EXPECT_EQ(screen.strikes, strikes);
  EXPECT_EQ(screen.pageOffset, offset);
  // The options stay where they were.
  ASSERT_EQ(cellsAfter.size(), cells.size());
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_TRUE(SDL_RectEquals(&cellsAfter[i], &cells[i])) << i;
}

TEST_F(ChoiceScreenTest, AnImageThatLoadsIs150HighAndAMissingOneOnlyLeavesItsMessage) {
  qmtest::TempDir dir;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 300, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 255, 0, 255));
  const std::string path = dir.file("pic.png");
  IMG_SavePNG(picture, path.c_str());
  SDL_FreeSurface(picture);
  gui.state().shortcutStates[2] = false;

  ExamTurn turn = choiceTurn(1);
  turn.question->image = path;
  ChoiceScreen screen(gui.window(), turn);
  ScreenScript script(gui);
  int optionTop = 0;
  script.at(1, [&] {
    optionTop = screen.optionCells[0].y;
    gui.state().shortcutStates[3] = true;
  });
  std::string log;
  screen.run(log);
  EXPECT_EQ(log, "");
  // Question (one line) and status (one empty line) take 10 + 21 + 21 + 5.
  const int imageTop = 10 + 21 + 21 + 5;
  // The options keep clear of it: 10 pixels under it and the gap of 5.
  EXPECT_EQ(optionTop, imageTop + 150 + 10 + 5);
  const SDL_Color inside = gui.pixel(10 + 31, imageTop + 149);
  EXPECT_EQ((std::vector<int>{inside.r, inside.g, inside.b}), (std::vector<int>{0, 255, 0}));
  const SDL_Color under = gui.pixel(10 + 31, imageTop + 150);
  EXPECT_NE((std::vector<int>{under.r, under.g, under.b}), (std::vector<int>{0, 255, 0}));
  const SDL_Color right = gui.pixel(10 + 33, imageTop + 100);
  EXPECT_NE((std::vector<int>{right.r, right.g, right.b}), (std::vector<int>{0, 255, 0}));

  gui.state().shortcutStates[3] = false;
  turn.question->image = dir.file("missing.png");
  ChoiceScreen missing(gui.window(), turn);
  int missingOptionTop = 0;
  script.at(script.frames() + 1, [&] {
    missingOptionTop = missing.optionCells[0].y;
    gui.state().shortcutStates[3] = true;
  });
  std::string missingLog;
  missing.run(missingLog);
  EXPECT_EQ(missingLog,
            "(Failed to read the image " + dir.file("missing.png") + " from disk: No such file or directory...)\n");
  // No image height; the status line grew by the message's line.
  EXPECT_LT(missingOptionTop, imageTop + 150);
}

TEST_F(ChoiceScreenTest, ALongQuestionScrollsAboveOptionsThatStayOnScreen) {
  ExamTurn turn = choiceTurn(3);
  qmtest::showText(turn, longText(5000));
  ChoiceScreen screen(gui.window(), turn);
  ScreenScript script(gui, 10);
  std::vector<int> firstLines;
  SDL_Rect area{}, lastOption{};
  const auto note = [&] { firstLines.push_back(screen.questionFirstLine); };
  script.at(1, [&] {
    area = screen.questionArea;
    lastOption = screen.optionCells.back();
    gui.pushMotion(300, 100);  // over the question
    gui.pushWheel(-1);         // a notch towards the student
  });
  script.at(2, [&] {
    note();
    gui.pushWheel(1);
    gui.pushWheel(1);
  });
  script.at(3, [&] {
    note();
    gui.pushMotion(centreOf(screen.optionCells[0]).x, centreOf(screen.optionCells[0]).y);
    gui.pushWheel(-1);  // over the options: the question stays
  });
  script.at(4, [&] {
    note();
    gui.press(SDL_SCANCODE_PAGEDOWN);
  });
  script.at(6, [&] {
    note();
    gui.release(SDL_SCANCODE_PAGEDOWN);
    script.clickIn(screen.optionCells[1]);
  });
  script.at(7, [&] {
    script.clickButton(buttonBox(gui.window().width));
  });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_EQ(chosenOption(screen.selection), 1);
  // 480 - 10 leaves 376 pixels over the status line, the gaps and three
  // options: 17 lines of the question's many.
  ASSERT_GT(screen.layout.textLines, 17);
  EXPECT_EQ(area.h, 17 * 21);
  EXPECT_EQ(lastOption.y + lastOption.h, 10 + 17 * 21 + 21 + 5 + 5 + 3 * 21);
  EXPECT_LE(lastOption.y + lastOption.h, 480);
  EXPECT_EQ(firstLines, (std::vector<int>{3, 0, 0, 16}));
}

TEST_F(ChoiceScreenTest, OptionsPastTheBottomMakeThePageScrollUnderAButtonThatStays) {
  // Fourteen options of about 250 characters: the page scrolls and the last
  // one, once scrolled to, is chosen by a click.
  ExamTurn turn = choiceTurn(14);
  for (std::string& option : turn.options.texts) option += " " + longText(240);
  ChoiceScreen screen(gui.window(), turn);
  ScreenScript script(gui, 10);
  SDL_Rect lastAtTop{}, lastAtBottom{};
  int offsetAfterWheel = -1;
  script.at(1, [&] {
    lastAtTop = screen.optionCells.back();
    gui.pushMotion(300, 300);  // anywhere on the page
    gui.pushWheel(-1);
  });
  script.at(2, [&] {
    offsetAfterWheel = screen.pageOffset;
    gui.press(SDL_SCANCODE_PAGEDOWN);
  });
  // Held: one more page every 250 ms, 10 ms a frame.
  script.at(301, [&] {
    gui.release(SDL_SCANCODE_PAGEDOWN);
    lastAtBottom = screen.optionCells.back();
    script.clickIn(lastAtBottom);
  });
  script.at(303, [&] { script.clickIn(buttonBox(gui.window().width)); });
  std::string log;
  screen.run(log);
  EXPECT_FALSE(script.timedOut());
  EXPECT_TRUE(screen.pageScrolls);
  EXPECT_GT(lastAtTop.y, 480);        // below the window before the page moved
  EXPECT_EQ(offsetAfterWheel, 3 * 21);  // one notch: three lines
  EXPECT_EQ(lastAtBottom.y + lastAtBottom.h, 480 - 10);
  EXPECT_EQ(chosenOption(screen.selection), 13);
  // Every text is wrapped beside the button, so no option runs under it.
  for (const std::string& option : screen.layout.options) {
    std::vector<std::string> lines;
    splitByChar(lines, option, '\n');
    for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<size_t>(questionColumns(640)) + 1) << line;
  }
}

TEST_F(ChoiceScreenTest, AWrappedOptionsBoxIsAsWideAsItsWidestLine) {
  ExamTurn turn = choiceTurn(2);
  turn.options.texts[1] = longText(300);
  ChoiceScreen screen(gui.window(), turn);
  ScreenScript script(gui, 10);
  script.at(2, [&] { gui.state().shortcutStates[3] = true; });
  std::string log;
  screen.run(log);
  // Both boxes are as wide as the widest wrapped line at 11 pixels a
  // character, inside the window; before, 11 pixels per byte of the whole
  // option.
  EXPECT_FALSE(screen.pageScrolls);
  const int widest = screen.layout.optionWidths[1];
  EXPECT_GT(widest, 55);
  EXPECT_LE(widest, 62);
  EXPECT_EQ(screen.optionCells[0].w, std::min(11 * widest, 620) + 10);
  EXPECT_EQ(screen.optionCells[1].w, screen.optionCells[0].w);
}

TEST_F(ChoiceScreenTest, AQuestionThatFitsKeepsItsLayoutAndNeverScrolls) {
  // The longest question that fits: one line more would push the last of
  // three options past the bottom (10 + 18 x 21 + 94 > 480).
  Fn::Text::TextJustifier justifier;
  const auto linesOf = [&](const std::string& text) {
    justifier.justify(text, questionColumns(640));
    return justifier.lineCount;
  };
  ExamTurn turn = choiceTurn(3);
  std::string text = " ";
  while (linesOf("More words here. " + text) <= 17) text = "More words here. " + text;
  ASSERT_EQ(linesOf(text), 17);
  qmtest::showText(turn, text);
  ChoiceScreen screen(gui.window(), turn);
  ScreenScript script(gui);
  script.at(1, [&] {
    gui.pushMotion(300, 100);
    gui.pushWheel(-1);
    gui.press(SDL_SCANCODE_PAGEDOWN);
  });
  script.at(3, [&] { gui.state().shortcutStates[3] = true; });
  std::string log;
  screen.run(log);
  EXPECT_EQ(screen.questionFirstLine, 0);
  const SDL_Rect& area = screen.questionArea;
  EXPECT_EQ((std::vector<int>{area.x, area.y, area.w, area.h}), (std::vector<int>{10, 10, 620, 17 * 21}));
  EXPECT_EQ(screen.optionCells[0].y, 10 + 17 * 21 + 21 + 5 + 5);
}

// An option takes a click only once the page could be seen, from a multiple
// click that began on it: not the later clicks of a double or triple click
// whose first one left the page before, however late they come.
TEST_F(ChoiceScreenTest, OnlyAClickOfThisPageOnceItCouldBeSeenChoosesOrStrikes) {
  const struct {
    const char* what;
    uint32_t after;  // milliseconds after the page appeared
    uint8_t clicks;  // the press's place in its multiple click
    uint8_t button;
    bool takes;
  } cases[] = {
      {"a click once the page has been up", 600, 1, SDL_BUTTON_LEFT, true},
      {"a click at once", 100, 1, SDL_BUTTON_LEFT, false},
      {"the second click of a double click begun before", 200, 2, SDL_BUTTON_LEFT, false},
      {"the third click of a triple click begun before, past the guard", 600, 3, SDL_BUTTON_LEFT, false},
      {"the fifth of five clicks begun before", 1200, 5, SDL_BUTTON_LEFT, false},
      {"a right click once the page has been up", 600, 1, SDL_BUTTON_RIGHT, true},
      {"the second right click of a double click begun before", 600, 2, SDL_BUTTON_RIGHT, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChoiceScreen screen(gui.window(), choiceTurn(2));
    ScreenScript script(gui);
    script.at(1, [&] {
      gui.advance(c.after);
      const SDL_Point at = centreOf(screen.optionCells.at(0));
      gui.pushMotion(at.x, at.y);
      gui.pushButton(c.button, true, at.x, at.y, c.clicks);
      gui.pushButton(c.button, false, at.x, at.y, c.clicks);
    });
    script.at(3, [&] { gui.state().shortcutStates[3] = true; });
    std::string log;
    screen.run(log);
    const std::vector<bool>& flags = c.button == SDL_BUTTON_LEFT ? screen.selection : screen.strikes;
    EXPECT_EQ(flags[0], c.takes);
    gui.state().shortcutStates[3] = false;
    gui.onDelay = nullptr;
    gui.delayCount = 0;
  }
}

// A double click (a habit in a lab) chooses its option once, and strikes it
// once; a second click later, a single one, takes either back. Left Ctrl
// with the left button draws, and chooses nothing.
TEST_F(ChoiceScreenTest, ADoubleClickActsOnceAndCtrlWithTheLeftButtonOnlyDraws) {
  const struct {
    const char* what;
    uint8_t button;
    std::vector<uint8_t> clicks;  // each click's place in its multiple click
    bool ctrl;
    bool taken;
  } cases[] = {
      {"a double click", SDL_BUTTON_LEFT, {1, 2}, false, true},
      {"a triple click", SDL_BUTTON_LEFT, {1, 2, 3}, false, true},
      {"two single clicks", SDL_BUTTON_LEFT, {1, 1}, false, false},
      {"a double right click", SDL_BUTTON_RIGHT, {1, 2}, false, true},
      {"Left Ctrl with a click", SDL_BUTTON_LEFT, {1}, true, false},
      {"Left Ctrl with a double click", SDL_BUTTON_LEFT, {1, 2}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChoiceScreen screen(gui.window(), choiceTurn(2));
    ScreenScript script(gui);
    script.at(1, [&] {
      gui.advance(600);
      const SDL_Point at = centreOf(screen.optionCells.at(0));
      gui.pushMotion(at.x, at.y);
      if (c.ctrl) gui.press(SDL_SCANCODE_LCTRL);
    });
    // A click a frame, as a hand makes them.
    for (size_t i = 0; i < c.clicks.size(); ++i) {
      script.at(2 + static_cast<int>(i), [&, i] {
        const SDL_Point at = centreOf(screen.optionCells.at(0));
        gui.pushButton(c.button, true, at.x, at.y, c.clicks[i]);
        gui.pushButton(c.button, false, at.x, at.y, c.clicks[i]);
      });
    }
    script.at(3 + static_cast<int>(c.clicks.size()), [&] {
      if (c.ctrl) gui.release(SDL_SCANCODE_LCTRL);
      gui.state().shortcutStates[3] = true;
    });
    std::string log;
    screen.run(log);
    const std::vector<bool>& flags = c.button == SDL_BUTTON_LEFT ? screen.selection : screen.strikes;
    EXPECT_EQ(flags[0], c.taken);
    gui.state().shortcutStates[3] = false;
    gui.onDelay = nullptr;
    gui.delayCount = 0;
  }
}

// Every theme marks the chosen option and a struck one on bars of their own
// colours, the struck one with a line through its text; where no letter is
// drawn the bar shows under the cell's fill.
TEST_F(ChoiceScreenTest, TheChosenAndTheStruckOptionsShowOnTheirBarsInEveryTheme) {
  gui.state().shortcutStates[2] = false;  // no scanlines over the pixels read
  for (const int id : themeIds()) {
    SCOPED_TRACE("theme " + std::to_string(id));
    gui.state().themeId = id;
    const ColorTheme& theme = gui.state().theme();
    ExamTurn turn = choiceTurn(3);
    turn.options.texts[0] = "chosen option text";
    turn.options.texts[1] = "struck option text";
    ChoiceScreen screen(gui.window(), turn);
    ScreenScript script(gui);
    SDL_Rect chosen{}, struck{}, plain{};
    script.at(1, [&] { script.clickIn(screen.optionCells.at(0)); });
    script.at(2, [&] { script.clickIn(screen.optionCells.at(1), SDL_BUTTON_RIGHT); });
    script.at(3, [&] {
      gui.pushMotion(600, 400);  // the pointer off the options
    });
    script.at(5, [&] {
      chosen = screen.optionCells[0];
      struck = screen.optionCells[1];
      plain = screen.optionCells[2];
      gui.state().shortcutStates[3] = true;
    });
    std::string log;
    screen.run(log);
    // A blank cell near each box's right end, and the strike's row.
    const auto blankOf = [](const SDL_Rect& cell) { return SDL_Point{cell.x + cell.w - 8, cell.y + 3}; };
    const auto expected = [&](const Rgba& over, const Rgba& under) {
      const auto mix = [&](int a, int b) { return (a * over.a + b * (255 - over.a)) / 255; };
      return std::vector<int>{mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
    };
    const auto seen = [&](SDL_Point at) {
      const SDL_Color c = gui.pixel(at.x, at.y);
      return std::vector<int>{c.r, c.g, c.b};
    };
    const auto near = [](const std::vector<int>& a, const std::vector<int>& b) {
      for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 3) return false;
      return true;
    };
    const std::vector<int> chosenBar = expected(theme.cellNormalColor, theme.chosenBarColor);
    const std::vector<int> struckBar = expected(theme.cellNormalColor, theme.struckBarColor);
    EXPECT_TRUE(near(seen(blankOf(chosen)), chosenBar));
    EXPECT_TRUE(near(seen(blankOf(struck)), struckBar));
    EXPECT_FALSE(near(seen(blankOf(plain)), chosenBar) || near(seen(blankOf(plain)), struckBar));
    // The line is drawn over the cell, in the text's colour.
    const SDL_Point strike{struck.x + struck.w - 8, struck.y + 11};
    EXPECT_TRUE(near(seen(strike), expected(theme.struckTextColor, theme.struckBarColor)));
    gui.state().shortcutStates[3] = false;
    gui.onDelay = nullptr;
    gui.delayCount = 0;
  }
}

// A long option goes on under its text, not under its number.
TEST_F(ChoiceScreenTest, AWrappedOptionGoesOnUnderItsText) {
  gui.state().shortcutStates[2] = false;
  ExamTurn turn = choiceTurn(2);
  turn.options.texts[0] = longText(200);
  ChoiceScreen screen(gui.window(), turn);
  ScreenScript script(gui);
  script.at(1, [&] { gui.pushMotion(600, 400); });
  script.at(3, [&] { gui.state().shortcutStates[3] = true; });
  std::string log;
  screen.run(log);
  const std::string& wrapped = screen.layout.options[0];
  ASSERT_GT(screen.layout.optionLines[0], 2);
  EXPECT_TRUE(wrapped.starts_with("1. A rather")) << wrapped;
  // Each line the wrap goes on to starts three blanks in, at a word.
  for (size_t at = wrapped.find('\n'); at != std::string::npos; at = wrapped.find('\n', at + 1)) {
    EXPECT_EQ(wrapped.substr(at + 1, 3), "   ") << wrapped;
    EXPECT_NE(wrapped[at + 4], ' ') << wrapped;
  }
  // On the window: the second line's first three cells hold no letter.
  const SDL_Rect& box = screen.optionCells[0];
  const SDL_Rect indent{box.x + 6, box.y + 21 + 2, 28, 17};
  EXPECT_FALSE(gui.anyPixelDiffers(indent, gui.pixel(indent.x, indent.y)));
  const SDL_Rect number{box.x + 6, box.y + 2, 28, 17};
  EXPECT_TRUE(gui.anyPixelDiffers(number, gui.pixel(number.x, number.y)));
}

}  // namespace
}  // namespace qm
