/*
 * Tests the choice rules on plain flag vectors and on FrameKeys built by hand. It covers the
 * strike and selection helpers, chosenOption, and applyDigitKeys with modifiers, pacing of held
 * keys, options past nine, and the tick map shared across screens. It also covers presses made and
 * let go between two frames, and keys held from the screen before. The fixture clears
 * optionKeyTicks before and after each test, since the map outlives any one test.
 */
#include "gui/exam/choice_rules.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "gui/input_state.h"

namespace qm {
namespace {

constexpr int kKey1 = SDL_SCANCODE_1;
constexpr int kKey2 = SDL_SCANCODE_2;

using Flags = std::vector<bool>;

class ChoiceRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { optionKeyTicks().clear(); }
  void TearDown() override { optionKeyTicks().clear(); }
  /// The frame's keys: those held now.
  FrameKeys held() const {
    FrameKeys frame;
    // The frame points into the fixture's keys array, so that array must outlive the frame that is
    // returned.
    frame.state = keys.data();
    return frame;
  }
  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
};

TEST_F(ChoiceRulesTest, StrikesAndSelectionNeverMeet) {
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
    // Whichever helper runs last decides whether the strike or the selection survives.
    if (c.strikeWins)
      unselectStruck(selection, strikes);
    else
      unstrikeSelected(selection, strikes);
    EXPECT_EQ(selection, c.expectedSelection) << c.what;
    EXPECT_EQ(strikes, c.expectedStrikes) << c.what;
  }
}

TEST_F(ChoiceRulesTest, TheAnswerIsTheLastSelectedOption) {
  EXPECT_EQ(chosenOption({}), -1);
  EXPECT_EQ(chosenOption({false, false}), -1);
  EXPECT_EQ(chosenOption({false, true, false}), 1);
  // With two options selected, the later one is the answer.
  EXPECT_EQ(chosenOption({true, false, true}), 2);
}

TEST_F(ChoiceRulesTest, ADigitTogglesItsOptionAloneAndClearsItsStrike) {
  Flags selection{true, false, false}, strikes{false, true, true};
  keys[kKey2] = 1;
  // Key 2 is option index 1: option 0 loses its selection, option 1's strike is cleared, and
  // option 2 keeps its strike.
  applyDigitKeys(held(), 1000, selection, strikes);
  EXPECT_EQ(selection, (Flags{false, true, false}));
  EXPECT_EQ(strikes, (Flags{false, false, true}));
}

TEST_F(ChoiceRulesTest, DigitsWithAModifierDoNothing) {
  for (const int modifier : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL,
                             SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}) {
    // The ticks are cleared for each modifier, so the repeat pacing cannot hide what the modifier
    // does.
    optionKeyTicks().clear();
    keys.fill(0);
    keys[kKey2] = 1;
    keys[static_cast<size_t>(modifier)] = 1;
    Flags selection(3, false), strikes(3, false);
    applyDigitKeys(held(), 1000, selection, strikes);
    EXPECT_EQ(selection, Flags(3, false)) << modifier;
  }
}

TEST_F(ChoiceRulesTest, AHeldDigitTogglesEvery250Ms) {
  Flags selection(2, false), strikes(2, false);
  keys[kKey1] = 1;
  std::vector<uint32_t> toggles;
  // Steps through every millisecond from 1000 to 1700 with digit 1 held down.
  for (uint32_t now = 1000; now <= 1700; ++now) {
    const Flags before = selection;
    applyDigitKeys(held(), now, selection, strikes);
    if (selection != before) toggles.push_back(now);
  }
  // There are three toggles: 1000 passes against tick 0, then 1251 and 1502 each come 251 ms after
  // the one before. The odd count leaves option 0 selected.
  EXPECT_EQ(toggles, (std::vector<uint32_t>{1000, 1251, 1502}));
  EXPECT_TRUE(selection[0]);
}

TEST_F(ChoiceRulesTest, OptionsBeyondTheNinthHaveNoKey) {
  Flags selection(12, false), strikes(12, false);
  keys[kKey1] = 1;  // "10" has no key of its own; "1" still names option 1
  applyDigitKeys(held(), 1000, selection, strikes);
  EXPECT_EQ(chosenOption(selection), 0);
  EXPECT_EQ(SDL_GetScancodeFromName("10"), SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(optionKeyTicks().size(), 12u);  // every name entered on the first frame
}

TEST_F(ChoiceRulesTest, TheTicksAreSharedByEveryChoiceScreen) {
  Flags selection(2, false), strikes(2, false);
  keys[kKey1] = 1;
  applyDigitKeys(held(), 1000, selection, strikes);
  Flags nextScreen(2, false), nextStrikes(2, false);  // the key still held on the next question
  // Only 100 ms after the toggle on the first screen, the shared tick blocks the next screen too.
  applyDigitKeys(held(), 1100, nextScreen, nextStrikes);
  EXPECT_EQ(nextScreen, Flags(2, false));
  // 251 ms after that toggle, the held digit works again.
  applyDigitKeys(held(), 1251, nextScreen, nextStrikes);
  EXPECT_TRUE(nextScreen[0]);
}

TEST_F(ChoiceRulesTest, ADigitPressedAndLetGoBetweenTwoFramesCounts) {
  const struct {
    const char* what;
    bool withModifier;  // held as the digit went down, let go by the frame
    Flags expected;
  } cases[] = {{"alone", false, {false, true}}, {"with Shift, Ctrl or Alt", true, {false, false}}};
  for (const auto& c : cases) {
    optionKeyTicks().clear();
    // No key is down in the state; only the pressed bit records the digit.
    FrameKeys frame = held();  // nothing down any more
    frame.pressed.set(kKey2);
    // This marks Shift, Ctrl or Alt as held at the moment of the press, even though none is down
    // now.
    if (c.withModifier) frame.pressedWithModifier.set(kKey2);
    Flags selection(2, false), strikes(2, false);
    applyDigitKeys(frame, 1000, selection, strikes);
    EXPECT_EQ(selection, c.expected) << c.what;
  }
}

TEST_F(ChoiceRulesTest, ADigitHeldFromTheScreenBeforeActsOnlyOncePressedAgain) {
  Flags selection(2, false), strikes(2, false);
  keys[kKey2] = 1;
  FrameKeys frame = held();
  frame.heldFromBefore.set(kKey2);
  // The digit stays down for a whole second of frames and must still do nothing.
  for (uint32_t now = 1000; now <= 2000; now += 10) applyDigitKeys(frame, now, selection, strikes);
  EXPECT_EQ(selection, Flags(2, false));
  // Let go and pressed again: the press clears what was held from before.
  frame = held();
  // A fresh FrameKeys no longer marks the key as held from before, and its press toggles option 1.
  frame.pressed.set(kKey2);
  applyDigitKeys(frame, 2010, selection, strikes);
  EXPECT_EQ(selection, (Flags{false, true}));
}

}  // namespace
}  // namespace qm
