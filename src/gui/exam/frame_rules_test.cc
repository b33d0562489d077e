/*
 * Tests the frame rules against a fake keyboard. A fixture array stands in for the key state:
 * hold() sets entries, and frame() wraps the array in a FrameKeys with chosen presses. SetUp and
 * TearDown reset the global state, the frame-rule tables and the loaded config, so every test
 * starts from the tables' start values. Time is driven by passing ticks directly, often stepping
 * one millisecond at a time to find the exact toggle and submit moments.
 */
#include "gui/exam/frame_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/input_state.h"
#include "questions/config_section.h"

namespace qm {
namespace {

// Scancodes the tests hold directly: the grid chord's letter, the Ctrl quit letter, the help key,
// the Alt quit key and the two intensity keys.
constexpr int kG = 10;
constexpr int kW = 26;
constexpr int kF1 = 58;
constexpr int kF4 = 61;
constexpr int kF9 = 66;
constexpr int kF10 = 67;

class FrameRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    resetFrameRulesForTests();
    loadedConfig().clear();
  }
  void TearDown() override {
    initGlobalState();
    resetFrameRulesForTests();
    loadedConfig().clear();
  }
  void hold(int scancode, bool down = true) { keys[static_cast<size_t>(scancode)] = down ? 1 : 0; }
  /// The frame's keys: those held now, and the presses the frame's events
  /// brought.
  FrameKeys frame(std::initializer_list<int> pressed = {}) {
    // state points into the fixture array, so a hold() made after frame() still shows through the
    // returned FrameKeys.
    FrameKeys frameKeys;
    frameKeys.state = keys.data();
    for (const int key : pressed) frameKeys.pressed.set(static_cast<size_t>(key));
    return frameKeys;
  }

  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
};

// Each case holds one key and asks about another. A right-side Ctrl or Alt satisfies a left-side
// table entry, but Shift does not stand for Ctrl, and bit 2 acts as a side bit only for Ctrl and
// Alt.
TEST_F(FrameRulesTest, ModifierKeysOfTheTableStandForEitherSide) {
  const struct {
    int held;
    int asked;
    bool expected;
  } cases[] = {
      {scancode::kLeftCtrl, scancode::kLeftCtrl, true},  {scancode::kRightCtrl, scancode::kLeftCtrl, true},
      {scancode::kLeftAlt, scancode::kLeftAlt, true},    {scancode::kRightAlt, scancode::kLeftAlt, true},
      {scancode::kLeftShift, scancode::kLeftCtrl, false}, {kF1, kF1, true},
      {kF1 + 4, kF1, false},  // bit 2 is only a side bit for Ctrl and Alt
  };
  for (const auto& c : cases) {
    keys.fill(0);
    hold(c.held);
    EXPECT_EQ(shortcutKeyHeld(keys.data(), c.asked), c.expected) << c.held << " for " << c.asked;
  }
}

// Grid starts on after the reset, so toggles are counted as changes from true. The first frame at
// 1000 sets the poll to 1250, and a strict comparison fires it at 1251. Each poll then sets the
// next one 750 later: 2001 fires at 2002, and 2752 fires at 2753.
TEST_F(FrameRulesTest, AHeldChordTogglesOnceEvery750MsAfterAFirstDelayOf250) {
  hold(scancode::kRightCtrl);
  hold(kG);
  ASSERT_TRUE(shortcutOn(shortcut::kGrid));
  std::vector<uint32_t> toggles;
  bool state = true;
  for (uint32_t now = 1000; now < 3000; ++now) {
    pollShortcuts(keys.data(), now, 250);
    if (shortcutOn(shortcut::kGrid) != state) {
      state = !state;
      toggles.push_back(now);
    }
  }
  EXPECT_EQ(toggles, (std::vector<uint32_t>{1251, 2002, 2753}));
}

// The chord is down only from 1300 to 1899, between the polls at 1251 and 2002, and is released
// before 2002, so no poll sees it and Grid stays on.
TEST_F(FrameRulesTest, ATapBetweenTwoPollsChangesNothing) {
  pollShortcuts(keys.data(), 1000, 250);  // first frame: next poll at 1250
  pollShortcuts(keys.data(), 1251, 250);  // nothing held: next poll at 2001
  hold(scancode::kLeftCtrl);
  hold(kG);
  for (uint32_t now = 1300; now < 1900; ++now) pollShortcuts(keys.data(), now, 250);
  keys.fill(0);
  pollShortcuts(keys.data(), 2002, 250);
  EXPECT_TRUE(shortcutOn(shortcut::kGrid));
}

// Before any frame there is no due tick, so even 5000 is not due. Afterwards the same strict
// comparison applies: a poll set for 1250 becomes due at 1251.
TEST_F(FrameRulesTest, APollIsDueOnlyOnceAFrameHasSetItsTick) {
  EXPECT_FALSE(shortcutPollDue(5000));  // no frame yet
  pollShortcuts(keys.data(), 1000, 250);
  EXPECT_FALSE(shortcutPollDue(1250));
  EXPECT_TRUE(shortcutPollDue(1251));
  pollShortcuts(keys.data(), 1251, 250);
  EXPECT_FALSE(shortcutPollDue(2001));
  EXPECT_TRUE(shortcutPollDue(2002));
}

TEST_F(FrameRulesTest, F1AloneTogglesTheHelp) {
  hold(kF1);
  pollShortcuts(keys.data(), 1000, 250);
  pollShortcuts(keys.data(), 1251, 250);
  EXPECT_TRUE(shortcutOn(shortcut::kHelpF1));
  EXPECT_FALSE(shortcutOn(shortcut::kHelpCtrlH));
}

// A quit needs a quit state on, runSettings().examMode off, and a config examMode that is absent
// or not "1"; both "0" and "" allow it. The Grid case shows that a non-quit state never quits.
// Each case also checks that a refused quit leaves its state on.
TEST_F(FrameRulesTest, QuitIsRefusedInExamModeAndTheStateStaysOn) {
  const struct {
    int shortcutId;
    bool examMode;
    const char* configExamMode;  // nullptr: no entry
    bool honoured;
  } cases[] = {
      {shortcut::kQuitCtrlW, false, nullptr, true}, {shortcut::kQuitAltF4, false, nullptr, true},
      {shortcut::kQuitCtrlW, true, nullptr, false}, {shortcut::kQuitAltF4, false, "1", false},
      {shortcut::kQuitCtrlW, false, "0", true},     {shortcut::kQuitCtrlW, false, "", true},
      {shortcut::kGrid, false, nullptr, false},
  };
  for (const auto& c : cases) {
    resetFrameRulesForTests();
    loadedConfig().clear();
    runSettings().examMode = c.examMode;
    if (c.configExamMode != nullptr) loadedConfig()["examMode"] = c.configExamMode;
    shortcutStates()[c.shortcutId] = true;
    // Grid starts on after the reset; this turns it off everywhere except in its own case.
    shortcutStates()[shortcut::kGrid] = c.shortcutId == shortcut::kGrid;
    EXPECT_EQ(quitHonoured(), c.honoured) << c.shortcutId << " exam " << c.examMode;
    EXPECT_TRUE(shortcutOn(c.shortcutId));
  }
}

// Right Alt stands for the table's Left Alt. The poll at 2002 is due because the one at 1251 set
// the next tick to 2001.
TEST_F(FrameRulesTest, TheQuitChordsReachTheirStates) {
  hold(scancode::kRightAlt);
  hold(kF4);
  pollShortcuts(keys.data(), 1000, 250);
  pollShortcuts(keys.data(), 1251, 250);
  EXPECT_TRUE(shortcutOn(shortcut::kQuitAltF4));
  keys.fill(0);
  hold(scancode::kLeftCtrl);
  hold(kW);
  pollShortcuts(keys.data(), 2002, 250);
  EXPECT_TRUE(shortcutOn(shortcut::kQuitCtrlW));
}

// Starting from 64: ten F9 frames give 54, and 100 stop at 0. One hundred F10 frames reach 164,
// and 200 stop at 192. With both keys held, F9 wins, so 64 becomes 63.
TEST_F(FrameRulesTest, ScanlineIntensityStepsOncePerFrameWithinItsBounds) {
  const struct {
    int key;
    int frames;
    int expected;
  } cases[] = {{kF9, 10, 54}, {kF9, 100, 0}, {kF10, 100, 164}, {kF10, 200, 192}};
  for (const auto& c : cases) {
    scanlineIntensity() = 64;
    keys.fill(0);
    hold(c.key);
    for (int frame = 0; frame < c.frames; ++frame) stepScanlineIntensity(keys.data());
    EXPECT_EQ(scanlineIntensity(), c.expected) << c.key << " x" << c.frames;
  }
  keys.fill(0);
  hold(kF9);
  hold(kF10);
  scanlineIntensity() = 64;
  stepScanlineIntensity(keys.data());
  EXPECT_EQ(scanlineIntensity(), 63);
}

// The Return timer starts at 0, so a held Return at the first frame submits without waiting.
TEST_F(FrameRulesTest, TheFirstReturnOfTheProcessSubmitsAtOnce) {
  EXPECT_FALSE(returnSubmitDue(frame(), 1000));  // not held
  hold(scancode::kReturn);
  EXPECT_TRUE(returnSubmitDue(frame(), 1000));
}

// The submit at 1000 sets the next allowed tick to 1750. Frames up to 1750 are refused and 1751 is
// accepted, which moves the limit to 2501, long before 60000.
TEST_F(FrameRulesTest, AHeldReturnSubmitsAtMostOncePer750MsAcrossScreens) {
  hold(scancode::kReturn);
  ASSERT_TRUE(returnSubmitDue(frame(), 1000));
  // The next screen's frames, Return still held.
  for (uint32_t now = 1001; now <= 1750; ++now) EXPECT_FALSE(returnSubmitDue(frame(), now)) << now;
  EXPECT_TRUE(returnSubmitDue(frame(), 1751));
  // A press long after the last one submits at once.
  EXPECT_TRUE(returnSubmitDue(frame(), 60000));
}

// Covers presses that came and went between frames. A Return press in the frame's events counts
// even when the key is up again. A press of another key does not count, and neither does a Return
// marked as held from the screen before.
TEST_F(FrameRulesTest, AReturnPressedAndLetGoBetweenTwoFramesSubmits) {
  // Each case: the frame's keys, and whether Return submits.
  const struct {
    const char* what;
    std::function<FrameKeys()> keysOf;
    bool submits;
  } cases[] = {
      {"pressed, up again", [this] { return frame({scancode::kReturn}); }, true},
      {"pressed, still down",
       [this] {
         hold(scancode::kReturn);
         return frame({scancode::kReturn});
       },
       true},
      {"the other key pressed", [this] { return frame({scancode::kLeftCtrl}); }, false},
      {"held from the screen before",
       [this] {
         hold(scancode::kReturn);
         FrameKeys fromBefore = frame();
         fromBefore.heldFromBefore.set(scancode::kReturn);
         return fromBefore;
       },
       false},
  };
  for (const auto& c : cases) {
    // Resets the Return timer, so each case starts as the first Return of the process.
    resetFrameRulesForTests();
    keys.fill(0);
    EXPECT_EQ(returnSubmitDue(c.keysOf(), 5000), c.submits) << c.what;
  }
}

// A Return held from before stays held only while either Return key is down and neither is pressed
// anew. A press that arrives while the key stays down ends it, and so does letting go.
TEST_F(FrameRulesTest, AReturnDownAsAScreenAppearsCountsOnlyOnceLetGoAndPressedAgain) {
  // Each step: the Return keys down in that frame (and one pressed in its
  // events), and whether the Return from before is still held after it.
  struct Step {
    int down;  // 0: none
    int pressed = 0;
  };
  const struct {
    const char* what;
    int keyAtStart;  // 0: none
    std::vector<Step> frames;
    std::vector<bool> stillHeld;
  } cases[] = {
      {"up as the screen appears", 0, {{scancode::kReturn}, {scancode::kReturn}}, {false, false}},
      {"held on",
       scancode::kReturn,
       {{scancode::kReturn}, {scancode::kReturn}, {scancode::kReturn}},
       {true, true, true}},
      {"let go, pressed again",
       scancode::kReturn,
       {{scancode::kReturn}, {0}, {scancode::kReturn}},
       {true, false, false}},
      {"let go and pressed again between two frames",
       scancode::kReturn,
       {{scancode::kReturn}, {scancode::kReturn, scancode::kReturn}, {scancode::kReturn}},
       {true, false, false}},
      {"the second Return key",
       scancode::kReturn2,
       {{scancode::kReturn2}, {0}, {scancode::kReturn}},
       {true, false, false}},
      {"one key for the other", scancode::kReturn, {{scancode::kReturn2}, {scancode::kReturn2}}, {true, true}},
  };
  for (const auto& c : cases) {
    keys.fill(0);
    if (c.keyAtStart != 0) hold(c.keyAtStart);
    ReturnFromBefore fromBefore;
    fromBefore.arm(keys.data());
    for (size_t index = 0; index < c.frames.size(); ++index) {
      const Step& step = c.frames[index];
      keys.fill(0);
      if (step.down != 0) hold(step.down);
      FrameKeys keysOfFrame = step.pressed != 0 ? frame({step.pressed}) : frame();
      EXPECT_EQ(fromBefore.stillHeld(keysOfFrame), c.stillHeld[index]) << c.what << ", frame " << index;
    }
  }
  // Before the first key event there is no keyboard state: nothing is held.
  ReturnFromBefore fromBefore;
  // A null key state arms nothing. held stays false, and stillHeld then never reads the empty
  // FrameKeys' state.
  fromBefore.arm(nullptr);
  EXPECT_FALSE(fromBefore.stillHeld(FrameKeys{}));
}

// The box spans 10 to 110 by 20 to 60. Both far corners count as inside, while points half a unit
// beyond an edge do not.
TEST_F(FrameRulesTest, PointsOnTheEdgesOfABoxAreInside) {
  const SDL_Rect box{10, 20, 100, 40};
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{10, 20, true}, {110, 60, true}, {9.5f, 30, false}, {50, 60.5f, false}, {60, 40, true}};
  for (const auto& c : cases) EXPECT_EQ(pointInBox(c.x, c.y, box), c.inside) << c.x << "," << c.y;
}

// The first call of each case is away. The test expects the cover result to follow checking alone,
// and an exit line only when writeLines is also on.
TEST_F(FrameRulesTest, WindowLeaveLinesOnlyWithTheCheckAndCheaterReports) {
  const struct {
    bool checking, writeLines;
    bool cover;
    const char* log;
  } cases[] = {
      {true, true, true, "T1 - Exited the Window.\n"},
      {true, false, true, ""},
      {false, true, false, ""},
      {false, false, false, ""},
  };
  for (const auto& c : cases) {
    WindowLeaveWatch watch;
    std::string log;
    EXPECT_EQ(watchWindowLeave(watch, c.checking, true, c.writeLines, 1000, "T1", log), c.cover);
    EXPECT_EQ(log, c.log);
  }
}

// The away frames at 1000 and 1500 write one exit line, and leftWindowAt stays at 1000. Back at
// 3250, the line reports (3250 - 1000) / 1000 = 2.25 seconds. The frame at 3300 writes nothing,
// because insideWindow is already set again.
TEST_F(FrameRulesTest, ComingBackWritesTheSecondsAwayOnce) {
  WindowLeaveWatch watch;
  std::string log;
  watchWindowLeave(watch, true, true, true, 1000, "T1", log);
  watchWindowLeave(watch, true, true, true, 1500, "T2", log);  // still away: no second line
  EXPECT_FALSE(watchWindowLeave(watch, true, false, true, 3250, "T3", log));
  watchWindowLeave(watch, true, false, true, 3300, "T4", log);
  EXPECT_EQ(log, "T1 - Exited the Window.\nT3 - Entered the Window, out 2.250000 secs.\n");
  EXPECT_TRUE(watch.insideWindow);
}

}  // namespace
}  // namespace qm
