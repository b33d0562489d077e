/*
 * Table-driven tests of the option-marking rules on plain flag vectors. They build digit presses
 * by hand and run the functions without a window. Each case prints its name or pressed text when
 * it fails.
 */
#include "gui/exam/option_marks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qm {
namespace {

using Flags = std::vector<bool>;

// A fresh press of the number row's digit `digit` that typed it.
KeyPress digitPress(int digit) {
  KeyPress press;
  // SDL numbers the scancodes 1 to 9 in a row with 0 after 9, hence the special case; the key
  // codes 0 to 9 are consecutive.
  press.scancode = digit == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + digit - 1);
  press.key = SDLK_0 + digit;
  press.text = std::to_string(digit);
  return press;
}

class OptionMarksTest : public ::testing::Test {};

TEST_F(OptionMarksTest, StrikesAndSelectionNeverMeet) {
  const struct {
    const char* what;
    Flags selection, strikes;
    bool strikeWins;  // the strike step came last
    Flags expectedSelection, expectedStrikes;
  } cases[] = {
      {"right click on the selected option", {false, true}, {false, true}, true, {false, false}, {false, true}},
      {"left click on a struck option", {false, true}, {false, true}, false, {false, true}, {false, false}},
      {"others untouched", {true, false, false}, {false, false, true}, true, {true, false, false},
       {false, false, true}},
  };
  for (const auto& c : cases) {
    Flags selection = c.selection, strikes = c.strikes;
    // Only the step that came last runs, and its flags win over the other kind.
    if (c.strikeWins)
      unselectStruck(selection, strikes);
    else
      unstrikeSelected(selection, strikes);
    EXPECT_EQ(selection, c.expectedSelection) << c.what;
    EXPECT_EQ(strikes, c.expectedStrikes) << c.what;
  }
}

TEST_F(OptionMarksTest, TheAnswerIsTheLastSelectedOption) {
  // No options, or none selected, is a skip.
  EXPECT_EQ(chosenOption({}), -1);
  EXPECT_EQ(chosenOption({false, false}), -1);
  EXPECT_EQ(chosenOption({false, true, false}), 1);
  EXPECT_EQ(chosenOption({true, false, true}), 2);
}

TEST_F(OptionMarksTest, ADigitTogglesItsOptionAloneAndClearsItsStrike) {
  // Digit 2 is option index 1: index 0 loses its selection, index 1 is selected and unstruck, and
  // index 2 keeps its strike.
  Flags selection{true, false, false}, strikes{false, true, true};
  applyDigitPress(digitPress(2), selection, strikes);
  EXPECT_EQ(selection, (Flags{false, true, false}));
  EXPECT_EQ(strikes, (Flags{false, false, true}));
}

TEST_F(OptionMarksTest, EachPressTogglesOnceHoweverQuicklyTheyComeAndAHeldKeyDoesNotRepeat) {
  const struct {
    const char* what;
    int presses;
    int repeats;  // the system's repeats of the last press, held down
    bool chosen;
  } cases[] = {{"once", 1, 0, true}, {"twice", 2, 0, false}, {"three times", 3, 0, true}, {"held", 1, 20, true}};
  for (const auto& c : cases) {
    Flags selection(3, false), strikes(3, false);
    KeyPress press = digitPress(3);
    for (int i = 0; i < c.presses; ++i) applyDigitPress(press, selection, strikes);
    // Only presses made after this line count as the system's repeats.
    press.repeat = true;
    for (int i = 0; i < c.repeats; ++i) applyDigitPress(press, selection, strikes);
    EXPECT_EQ(selection[2], c.chosen) << c.what;
  }
}

TEST_F(OptionMarksTest, OnlyTheDigitsOfTheOptionsChoose) {
  const struct {
    KeyPress press;
    int chosen;
  } cases[] = {
      {digitPress(1), 0},    // "10" has no key of its own; "1" still names option 1
      {digitPress(9), 8},
      {digitPress(0), -1},
      {KeyPress{SDL_SCANCODE_A, SDLK_a, 0, false, "a"}, -1},
  };
  for (const auto& c : cases) {
    // Twelve options, so the options from 10 on exist but have no key.
    Flags selection(12, false), strikes(12, false);
    applyDigitPress(c.press, selection, strikes);
    EXPECT_EQ(chosenOption(selection), c.chosen) << c.press.text;
  }
}

// The clicks of one double (or triple) click act once on the option under
// them; a click on another option, or a single click later, acts as ever.
TEST_F(OptionMarksTest, TheClicksOfOneMultipleClickActOnceOnAnOption) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> clicks;  // (place in its multiple click, option under it)
    std::vector<bool> acts;
  } cases[] = {
      {"a double click", {{1, 0}, {2, 0}}, {true, false}},
      {"a triple click", {{1, 2}, {2, 2}, {3, 2}}, {true, false, false}},
      {"two single clicks", {{1, 0}, {1, 0}}, {true, true}},
      {"quickly on two options", {{1, 0}, {2, 1}}, {true, true}},
      {"back to the first in the same series", {{1, 0}, {2, 1}, {3, 0}}, {true, true, true}},
      {"on no option, then one", {{1, -1}, {2, 0}}, {true, true}},
  };
  for (const auto& c : cases) {
    // A fresh tracker per case starts with no option acted on.
    OptionClicks clicks;
    std::vector<bool> acts;
    // In "on no option, then one" the first click stores -1, so the second, over option 0, still
    // acts.
    for (const auto& [place, option] : c.clicks) acts.push_back(clicks.acts(place, option));
    EXPECT_EQ(acts, c.acts) << c.what;
  }
}

}  // namespace
}  // namespace qm
