#include "gui/exam/theme_keys.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "gui/gui_clock.h"
#include "gui/gui_state.h"
#include "gui/input_state.h"

namespace qm {
namespace {

constexpr int kF11 = 68;
constexpr int kF12 = 69;

// A key array and a clock of the test's own, no window needed.
class ThemeKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGuiStateForTests();
    initColorThemes();
    resetThemeKeysForTests();
    getInputState()->keyboardState = keys.data();
    setGuiClockForTests([this] { return now; }, [this](uint32_t ms) { now += ms; });
  }
  void TearDown() override {
    resetGuiStateForTests();
    resetThemeKeysForTests();
  }

  // One look at the keys, as a screen's frame makes it.
  bool poll() {
    bool switched = false;
    if (themeKeysDue(now)) cycleTheme(switched);
    return switched;
  }

  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
  uint32_t now = 5000;
};

TEST_F(ThemeKeysTest, StepsWrapAtBothEnds) {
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

TEST_F(ThemeKeysTest, KeysGiveTheStepAndF11Wins) {
  EXPECT_EQ(themeStepFromKeys(nullptr), 0);
  EXPECT_EQ(themeStepFromKeys(keys.data()), 0);
  keys[kF12] = 1;
  EXPECT_EQ(themeStepFromKeys(keys.data()), 1);
  keys[kF11] = 1;
  EXPECT_EQ(themeStepFromKeys(keys.data()), -1);
}

TEST_F(ThemeKeysTest, SevenPressesOfF12ComeBackToTheFirstTheme) {
  keys[kF12] = 1;
  for (int press = 1; press <= 7; ++press) {
    now += kThemeKeyIntervalMs;
    ASSERT_TRUE(poll());
    EXPECT_EQ(currentThemeId(), press % 7);
  }
}

TEST_F(ThemeKeysTest, F11FromTheStartGivesTheLastTheme) {
  keys[kF11] = 1;
  keys[kF12] = 1;  // both held: backwards
  ASSERT_TRUE(poll());
  EXPECT_EQ(currentThemeId(), 6);
}

TEST_F(ThemeKeysTest, AHeldKeyStepsOncePerInterval) {
  keys[kF12] = 1;
  int switches = 0;
  for (int frame = 0; frame < 1000; ++frame, ++now) switches += poll() ? 1 : 0;
  // First look at once (the stamp starts at 0), then at 250, 500 and 750 ms.
  EXPECT_EQ(switches, 4);
  EXPECT_EQ(currentThemeId(), 4);
}

TEST_F(ThemeKeysTest, ALookWithoutKeysStillPostponesTheNextLook) {
  bool switched = true;
  cycleTheme(switched);
  EXPECT_FALSE(switched);
  EXPECT_EQ(lastThemeSwitchTicks(), now);
  keys[kF12] = 1;
  now += kThemeKeyIntervalMs - 1;
  EXPECT_FALSE(poll());
  now += 1;
  EXPECT_TRUE(poll());
}

TEST_F(ThemeKeysTest, NoKeyboardStateYetSwitchesNothing) {
  getInputState()->keyboardState = nullptr;
  bool switched = true;
  cycleTheme(switched);
  EXPECT_FALSE(switched);
  EXPECT_EQ(currentThemeId(), 0);
}

TEST_F(ThemeKeysTest, CurrentThemeFollowsTheIdAndAddsAZeroThemeForAnUnknownOne) {
  EXPECT_EQ(currentTheme().backgroundColor, (Rgba{24, 25, 26, 255}));
  currentThemeId() = 6;
  EXPECT_EQ(currentTheme().textColor, (Rgba{0, 0, 0, 255}));
  currentThemeId() = 99;
  EXPECT_EQ(currentTheme().backgroundColor, (Rgba{}));
  EXPECT_EQ(colorThemes().count(99), 1u);
}

TEST_F(ThemeKeysTest, ThemesCarryTheirColoursInTheirRoles) {
  // A few cells of every role group, where a shifted field would show.
  const struct {
    int theme;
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
  for (const auto& c : cases) EXPECT_EQ(colorThemes().at(c.theme).*c.field, c.expected) << "theme " << c.theme;
  static_assert(sizeof(ColorTheme) == 84);
}

}  // namespace
}  // namespace qm
