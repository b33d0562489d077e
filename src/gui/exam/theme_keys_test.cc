/*
 * Tests the theme keys against the ids 0 to 6 that the tests expect of themeIds(): wrapping steps,
 * taking F11 and F12 presses out of a frame, one step per press however long it lasts, and the
 * colours each theme carries. The fixture's frame() runs takeThemeSteps and then cycleTheme on its
 * own WindowState, as a screen does each frame.
 */
#include "gui/exam/theme_keys.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>


namespace qm {
namespace {

// Builds a press with the keycode SDL maps from the scancode and no text; repeat marks an
// auto-repeat.
KeyPress functionKey(SDL_Scancode scancode, bool repeat = false) {
  return KeyPress{scancode, SDL_SCANCODE_TO_KEYCODE(scancode), 0, repeat, ""};
}

class ThemeKeysTest : public ::testing::Test {
 protected:
  // One frame with `presses`, as a screen takes them.
  bool frame(std::vector<KeyPress> presses) {
    bool switched = false;
    cycleTheme(state, takeThemeSteps(presses), switched);
    return switched;
  }

  // Starts at theme id 0, which the tests that count steps rely on.
  WindowState state;
};

TEST_F(ThemeKeysTest, StepsWrapAtBothEnds) {
  // 42 is not a theme id, so it counts from the first position: +1 gives 1, and -1 wraps to 6.
  const struct {
    int current;
    int step;
    int expected;
  } cases[] = {
      {0, 1, 1}, {5, 1, 6}, {6, 1, 0}, {0, -1, 6}, {3, -1, 2}, {42, 1, 1}, {42, -1, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(steppedThemeId(c.current, themeIds(), c.step), c.expected) << c.current << " " << c.step;
  }
}

TEST_F(ThemeKeysTest, F11StepsBackF12OnAndTheirPressesAreTaken) {
  std::vector<KeyPress> presses{functionKey(SDL_SCANCODE_F12), functionKey(SDL_SCANCODE_A),
                                functionKey(SDL_SCANCODE_F11), functionKey(SDL_SCANCODE_F11, true)};
  // The repeated F11 gives no step, so it stays in the vector along with A.
  EXPECT_EQ(takeThemeSteps(presses), (std::vector<int>{1, -1}));
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].scancode, SDL_SCANCODE_A);
}

TEST_F(ThemeKeysTest, SevenPressesOfF12ComeBackToTheFirstTheme) {
  for (int press = 1; press <= 7; ++press) {
    ASSERT_TRUE(frame({functionKey(SDL_SCANCODE_F12)}));
    // The seventh press wraps from 6 back to 0.
    EXPECT_EQ(state.themeId, press % 7);
  }
}

TEST_F(ThemeKeysTest, F11FromTheStartGivesTheLastTheme) {
  ASSERT_TRUE(frame({functionKey(SDL_SCANCODE_F11)}));
  EXPECT_EQ(state.themeId, 6);
}

TEST_F(ThemeKeysTest, EachPressStepsOnceHoweverLongTheKeyIsHeldOrShortTheTap) {
  // Two taps within one frame, then one key held a long time.
  EXPECT_TRUE(frame({functionKey(SDL_SCANCODE_F12), functionKey(SDL_SCANCODE_F12)}));
  // Two fresh presses in one frame step twice, from 0 to 2.
  EXPECT_EQ(state.themeId, 2);
  EXPECT_TRUE(frame({functionKey(SDL_SCANCODE_F12)}));
  // Thirty repeats report no switch and leave the id at 3.
  for (int repeat = 0; repeat < 30; ++repeat) EXPECT_FALSE(frame({functionKey(SDL_SCANCODE_F12, true)}));
  EXPECT_EQ(state.themeId, 3);
}

TEST_F(ThemeKeysTest, AFrameWithoutThemeKeysSwitchesNothing) {
  EXPECT_FALSE(frame({}));
  EXPECT_FALSE(frame({functionKey(SDL_SCANCODE_F1)}));
  EXPECT_EQ(state.themeId, 0);
}

TEST_F(ThemeKeysTest, CurrentThemeFollowsTheIdAndAddsAZeroThemeForAnUnknownOne) {
  EXPECT_EQ(state.theme().backgroundColor, (Rgba{24, 25, 26, 255}));
  state.themeId = 6;
  EXPECT_EQ(state.theme().textColor, (Rgba{0, 0, 0, 255}));
  // An unknown id gets a value-initialized theme added to the map, as the count check below shows.
  state.themeId = 99;
  EXPECT_EQ(state.theme().backgroundColor, (Rgba{}));
  EXPECT_EQ(state.themes.count(99), 1u);
}

TEST_F(ThemeKeysTest, ThemesCarryTheirColoursInTheirRoles) {
  // A few cells of every role group, where a shifted field would show.
  const struct {
    int theme;
    // A member pointer that picks which colour role of the theme is checked.
    Rgba ColorTheme::*field;
    Rgba expected;
  } cases[] = {
      {1, &ColorTheme::backgroundColor, {2, 18, 71, 255}},
      {4, &ColorTheme::helpBackgroundColor, {1, 96, 1, 160}},
      {6, &ColorTheme::helpTextColor, {224, 224, 224, 255}},
      {1, &ColorTheme::cellHoverColor, {162, 160, 249, 64}},
      {1, &ColorTheme::struckBarColor, {36, 46, 100, 255}},
      {6, &ColorTheme::chosenBarColor, {32, 32, 32, 255}},
      {4, &ColorTheme::chosenTextColor, {0, 80, 0, 255}},
      {6, &ColorTheme::struckTextColor, {0, 0, 0, 255}},
      {3, &ColorTheme::infoBackgroundColor, {2, 120, 110, 255}},
      {4, &ColorTheme::infoTextColor, {210, 255, 210, 255}},
      {5, &ColorTheme::footerBackgroundColor, {233, 60, 87, 255}},
      {0, &ColorTheme::footerTextColor, {232, 232, 232, 255}},
      {3, &ColorTheme::buttonBackgroundColor, {59, 254, 20, 80}},
      {2, &ColorTheme::buttonTextColor, {250, 250, 250, 250}},
      {6, &ColorTheme::gridFrameColor, {0, 0, 0, 160}},
      {6, &ColorTheme::gridLinesColor, {0, 0, 0, 64}},
      {3, &ColorTheme::editorAccentColor, {60, 114, 100, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(state.themes.at(c.theme).*c.field, c.expected) << "theme " << c.theme;
  // Pins the size of ColorTheme, so adding or removing a colour field stops compiling until this
  // table is looked at again.
  static_assert(sizeof(ColorTheme) == 84);
}

}  // namespace
}  // namespace qm
