/*
 * Tests the frame decisions without a window, using small helpers that build KeyPress values, a
 * scancode array standing in for the held keys, and a fresh WindowState per case. Tables cover
 * shortcut matching across layouts, help toggling and the removal of presses, quit refusal in
 * exams, the scanline bounds, the Return rate limit, inclusive box edges and the window-leave log.
 */
#include "gui/exam/frame_decisions.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/gui_tables.h"
#include "config/settings.h"
#include "gui/input_state.h"
#include "questions/config_section.h"

namespace qm {
namespace {

// A press with empty text and no layout letter; repeat marks a key repeat, which both shortcutOf
// and returnSubmitDue ignore.
KeyPress press(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers, bool repeat = false) {
  return KeyPress{scancode, key, modifiers, repeat, ""};
}

// A press whose key the layout gives the shortcut letter `letter`.
KeyPress lettered(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers, char letter) {
  // Sets the layout's Latin-group letter, which shortcutOf reaches through shortcutLetter for
  // letter shortcuts.
  KeyPress made = press(scancode, key, modifiers);
  made.letter = letter;
  return made;
}

// A press that typed `text`.
KeyPress typed(const char* text) { return KeyPress{SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0, false, text}; }

// SDL's scancode values for F9 and F10, used as indices into keys.
constexpr int kF9 = 66;
constexpr int kF10 = 67;

class FrameDecisionsTest : public ::testing::Test {
 protected:
  // The global state is reset before and after each test, so nothing one test changes reaches
  // another.
  void SetUp() override { initGlobalState(); }
  void TearDown() override { initGlobalState(); }
  // Marks a scancode held in the fake keyboard array that frameKeys points at.
  void hold(int scancode, bool down = true) { keys[static_cast<size_t>(scancode)] = down ? 1 : 0; }
  /// The frame's keys: those held now, and the presses the frame's events
  /// brought.
  FrameKeys frameKeys(std::initializer_list<int> pressed = {}) {
    FrameKeys frameKeys;
    // Held keys are read from the fixture's array by pointer; pressed marks keys that went down
    // during the frame, even if already released.
    frameKeys.state = keys.data();
    for (const int key : pressed) frameKeys.pressed.set(static_cast<size_t>(key));
    return frameKeys;
  }

  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
  /// The window's state the decisions read and change; fresh for each test.
  WindowState state;
};

// The cases expect a letter shortcut to match by the layout letter when one is given, else by the
// key name when it is a Latin letter, else by the key's place, so AZERTY Ctrl+Z at W's place is no
// shortcut while Russian Ctrl+H at H's place is one.
TEST_F(FrameDecisionsTest, ShortcutsGoByTheLayoutsKeysWithEitherCtrlOrEitherAlt) {
  const struct {
    const char* what;
    KeyPress press;
    int shortcut;
  } cases[] = {
      {"left Ctrl+G", press(SDL_SCANCODE_G, SDLK_g, KMOD_LCTRL), shortcut::kGrid},
      {"right Ctrl+G", press(SDL_SCANCODE_G, SDLK_g, KMOD_RCTRL), shortcut::kGrid},
      {"Ctrl+S", press(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL), shortcut::kScanlines},
      {"Ctrl+H", press(SDL_SCANCODE_H, SDLK_h, KMOD_LCTRL), shortcut::kHelpCtrlH},
      {"F1", press(SDL_SCANCODE_F1, SDLK_F1, 0), shortcut::kHelpF1},
      {"left Alt+F4", press(SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT), shortcut::kQuitAltF4},
      {"right Alt+F4", press(SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT), shortcut::kQuitAltF4},
      {"AZERTY Ctrl+W (where Z sits)", press(SDL_SCANCODE_Z, SDLK_w, KMOD_LCTRL), shortcut::kQuitCtrlW},
      {"AZERTY Ctrl+Z (where W sits)", press(SDL_SCANCODE_W, SDLK_z, KMOD_LCTRL), -1},
      {"Shift+G", press(SDL_SCANCODE_G, SDLK_g, KMOD_LSHIFT), -1},
      {"F4 alone", press(SDL_SCANCODE_F4, SDLK_F4, 0), -1},
      {"Ctrl+G held down (a repeat)", press(SDL_SCANCODE_G, SDLK_g, KMOD_LCTRL, true), -1},
      // SDL names a key by the layout's active group; the layout gives the
      // letter the key bears in its Latin group (KeyPress::letter).
      {"Russian Ctrl+W, W from the layout's Latin group", lettered(SDL_SCANCODE_W, 0x446, KMOD_LCTRL, 'w'),
       shortcut::kQuitCtrlW},
      {"Russian Ctrl+H, the layout unknown: by its place", press(SDL_SCANCODE_H, 0x440, KMOD_LCTRL),
       shortcut::kHelpCtrlH},
      {"Greek Ctrl+S, by its place (the layout has no Latin group)",
       lettered(SDL_SCANCODE_S, 0x3c3, KMOD_LCTRL, 's'), shortcut::kScanlines},
      {"Dvorak Ctrl+G (where U sits)", lettered(SDL_SCANCODE_U, SDLK_g, KMOD_LCTRL, 'g'), shortcut::kGrid},
  };
  for (const auto& c : cases) EXPECT_EQ(shortcutOf(c.press), c.shortcut) << c.what;
}

TEST_F(FrameDecisionsTest, OneHelpThatEitherKeyOpensAndCloses) {
  const KeyPress f1 = press(SDL_SCANCODE_F1, SDLK_F1, 0);
  const KeyPress ctrlH = press(SDL_SCANCODE_H, SDLK_h, KMOD_LCTRL);
  const struct {
    const char* what;
    std::vector<KeyPress> presses;
    bool helpOn;
  } cases[] = {
      {"Ctrl+H", {ctrlH}, true},
      {"Ctrl+H, then F1", {ctrlH, f1}, false},
      {"F1, then Ctrl+H", {f1, ctrlH}, false},
      {"F1, Ctrl+H, F1", {f1, ctrlH, f1}, true},
  };
  for (const auto& c : cases) {
    // A fresh state per case, since help toggles add up.
    state = WindowState{};
    // One frame per press, as the student presses them.
    for (const KeyPress& key : c.presses) {
      std::vector<KeyPress> presses{key};
      // Each press goes in its own call, so every toggle sees the state the previous frame left:
      // Ctrl+H then F1 opens and then closes the same help.
      takeShortcuts(state, presses, false);
    }
    EXPECT_EQ(helpOn(state), c.helpOn) << c.what;
    EXPECT_EQ(shortcutOn(state, shortcut::kHelpCtrlH), shortcutOn(state, shortcut::kHelpF1)) << c.what;
  }
}

TEST_F(FrameDecisionsTest, TakingTheShortcutsTellsWhetherAQuitWasAskedFor) {
  const struct {
    const char* what;
    KeyPress press;
    bool quit;
  } cases[] = {
      {"Ctrl+W", press(SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL), true},
      {"Alt+F4", press(SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT), true},
      {"Ctrl+G", press(SDL_SCANCODE_G, SDLK_g, KMOD_LCTRL), false},
      {"a letter", typed("w"), false},
  };
  // typed("w") carries only text and an unknown key, so it matches no shortcut and reports no
  // quit.
  for (const auto& c : cases) {
    state = WindowState{};
    std::vector<KeyPress> presses{c.press};
    EXPECT_EQ(takeShortcuts(state, presses, false), c.quit) << c.what;
  }
}

TEST_F(FrameDecisionsTest, EachPressOfAShortcutTogglesItOnceAndIsTakenFromTheScreensKeys) {
  const struct {
    const char* what;
    int presses;
    int repeats;  // the system's repeats of the last press, held down
    bool gridOn;
  } cases[] = {{"a tap", 1, 0, false}, {"held a long time", 1, 40, false}, {"twice", 2, 0, true},
               {"three times", 3, 5, false}};
  for (const auto& c : cases) {
    state = WindowState{};
    // A fresh WindowState starts with the grid on, so an odd number of presses turns it off.
    ASSERT_TRUE(shortcutOn(state, shortcut::kGrid));
    std::vector<KeyPress> presses;
    for (int i = 0; i < c.presses; ++i) presses.push_back(press(SDL_SCANCODE_G, SDLK_g, KMOD_LCTRL));
    for (int i = 0; i < c.repeats; ++i) presses.push_back(press(SDL_SCANCODE_G, SDLK_g, KMOD_LCTRL, true));
    // All presses go in one call: fresh ones toggle and are removed, while repeats match nothing
    // and stay, so presses.size() ends equal to repeats.
    takeShortcuts(state, presses, false);
    EXPECT_EQ(shortcutOn(state, shortcut::kGrid), c.gridOn) << c.what;
    EXPECT_EQ(presses.size(), static_cast<size_t>(c.repeats)) << c.what;
  }
}

TEST_F(FrameDecisionsTest, KeysPressedWhileTheHelpCoversTheScreenDoNotReachIt) {
  const KeyPress f1 = press(SDL_SCANCODE_F1, SDLK_F1, 0);
  const struct {
    const char* what;
    bool leaveCover;
    std::vector<KeyPress> presses;
    std::string left;  // the texts of the presses left for the screen
    bool helpOn;
  } cases[] = {
      {"F1 on, then off", false, {typed("a"), f1, typed("b"), f1, typed("c")}, "ac", false},
      {"F1 on", false, {typed("a"), f1, typed("b"), typed("\n")}, "a", true},
      {"the help forced over a window left", true, {typed("a"), f1, typed("b"), f1}, "", false},
  };
  // In the first case, a stays (help off), F1 opens the help, b is dropped, F1 closes it and c
  // stays, leaving "ac"; with leaveCover every press is taken and the two F1s leave the help off.
  for (const auto& c : cases) {
    state = WindowState{};
    std::vector<KeyPress> presses = c.presses;
    takeShortcuts(state, presses, c.leaveCover);
    std::string left;
    for (const KeyPress& taken : presses) left += taken.text;
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(helpOn(state), c.helpOn) << c.what;
  }
}

TEST_F(FrameDecisionsTest, QuitIsRefusedInExamModeAndTheStateStaysOn) {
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
    state = WindowState{};
    std::unordered_map<std::string, std::string> config;
    // An absent, "0" or empty examMode entry asks for no exam; only "1" does.
    if (c.configExamMode != nullptr) config["examMode"] = c.configExamMode;
    // The states are set directly rather than through presses, so only quitHonoured's reading is
    // tested; the grid case has no quit state on and is refused.
    state.shortcutStates[c.shortcutId] = true;
    state.shortcutStates[shortcut::kGrid] = c.shortcutId == shortcut::kGrid;
    EXPECT_EQ(quitHonoured(state, c.examMode, blockAsksExam(config)), c.honoured) << c.shortcutId << " exam " << c.examMode;
    // quitHonoured only reads, so the state stays on even when the quit is refused.
    EXPECT_TRUE(shortcutOn(state, c.shortcutId));
  }
}

TEST_F(FrameDecisionsTest, TheQuitChordsReachTheirStates) {
  std::vector<KeyPress> presses{press(SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT)};
  takeShortcuts(state, presses, false);
  EXPECT_TRUE(shortcutOn(state, shortcut::kQuitAltF4));
  presses = {press(SDL_SCANCODE_W, SDLK_w, KMOD_LCTRL)};
  takeShortcuts(state, presses, false);
  EXPECT_TRUE(shortcutOn(state, shortcut::kQuitCtrlW));
}

TEST_F(FrameDecisionsTest, ScanlineIntensityStepsOncePerFrameWithinItsBounds) {
  const struct {
    int key;
    int frames;
    int expected;
  } cases[] = {{kF9, 10, 54}, {kF9, 100, 0}, {kF10, 100, 164}, {kF10, 200, 192}};
  // From 64, ten F9 frames give 54 and a hundred stop at 0; a hundred F10 frames give 164 and two
  // hundred stop at 192.
  for (const auto& c : cases) {
    state.scanlineIntensity = 64;
    keys.fill(0);
    hold(c.key);
    for (int frame = 0; frame < c.frames; ++frame) stepScanlineIntensity(state, frameKeys());
    EXPECT_EQ(state.scanlineIntensity, c.expected) << c.key << " x" << c.frames;
  }
  keys.fill(0);
  hold(kF9);
  hold(kF10);
  state.scanlineIntensity = 64;
  // With F9 and F10 both held, F9 wins: 64 becomes 63.
  stepScanlineIntensity(state, frameKeys());
  EXPECT_EQ(state.scanlineIntensity, 63);
  // A tap between two frames still steps once.
  keys.fill(0);
  // Nothing is held and F10 is only in the pressed set, yet it still steps once, from 63 back to
  // 64.
  stepScanlineIntensity(state, frameKeys({kF10}));
  EXPECT_EQ(state.scanlineIntensity, 64);
}

TEST_F(FrameDecisionsTest, TheFirstReturnOfTheProcessSubmitsAtOnce) {
  // A press that is not Return is refused and leaves the timer untouched, so the Return that
  // follows is still the window's first.
  EXPECT_FALSE(returnSubmitDue(state, typed("a"), 1000));
  EXPECT_TRUE(returnSubmitDue(state, press(SDL_SCANCODE_RETURN, SDLK_RETURN, 0), 1000));
}

TEST_F(FrameDecisionsTest, AReturnSubmitsAtMostOncePer750MsAcrossScreens) {
  const KeyPress returnPress = press(SDL_SCANCODE_RETURN, SDLK_RETURN, 0);
  // The first Return, at tick 1000, sets the next allowed tick to 1750, the 750 ms delay the test
  // name gives.
  ASSERT_TRUE(returnSubmitDue(state, returnPress, 1000));
  // A second press on the page that follows, too soon to have been meant for it.
  for (uint32_t now = 1001; now <= 1750; now += 7) EXPECT_FALSE(returnSubmitDue(state, returnPress, now)) << now;
  EXPECT_TRUE(returnSubmitDue(state, returnPress, 1751));
  // A press long after the last one submits at once.
  EXPECT_TRUE(returnSubmitDue(state, returnPress, 60000));
}

TEST_F(FrameDecisionsTest, WhichPressesOfReturnSubmit) {
  const struct {
    const char* what;
    KeyPress press;
    bool submits;
  } cases[] = {
      {"Return", press(SDL_SCANCODE_RETURN, SDLK_RETURN, 0), true},
      {"the keypad's Enter", press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM), true},
      {"the second Return key", press(SDL_SCANCODE_RETURN2, SDLK_RETURN2, 0), true},
      {"Return held down (a repeat)", press(SDL_SCANCODE_RETURN, SDLK_RETURN, 0, true), false},
      {"another key", press(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), false},
  };
  for (const auto& c : cases) {
    // A fresh state per case, so each press is the window's first and only the key and the repeat
    // flag decide.
    state = WindowState{};
    EXPECT_EQ(returnSubmitDue(state, c.press, 5000), c.submits) << c.what;
  }
}

TEST_F(FrameDecisionsTest, PointsOnTheEdgesOfABoxAreInside) {
  // The box covers x from 10 to 110 and y from 20 to 60, edges included; 9.5 and 60.5 lie just
  // outside.
  const SDL_Rect box{10, 20, 100, 40};
  const struct {
    float x, y;
    bool inside;
  } cases[] = {{10, 20, true}, {110, 60, true}, {9.5f, 30, false}, {50, 60.5f, false}, {60, 40, true}};
  for (const auto& c : cases) EXPECT_EQ(pointInBox(c.x, c.y, box), c.inside) << c.x << "," << c.y;
}

TEST_F(FrameDecisionsTest, WindowLeaveLinesOnlyWithTheCheckAndCheaterReports) {
  const struct {
    bool checking, writeLines;
    const char* log;
  } cases[] = {
      {true, true, "T1 - Exited the Window.\n"},
      {true, false, ""},
      {false, true, ""},
      {false, false, ""},
  };
  for (const auto& c : cases) {
    WindowLeaveWatch watch;
    std::string log;
    // Only checking together with writeLines writes the exit line; the other combinations leave
    // the log empty.
    watchWindowLeave(watch, c.checking, true, c.writeLines, 1000, "T1", log);
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(FrameDecisionsTest, ComingBackWritesTheSecondsAwayOnce) {
  WindowLeaveWatch watch;
  std::string log;
  watchWindowLeave(watch, true, true, true, 1000, "T1", log);
  watchWindowLeave(watch, true, true, true, 1500, "T2", log);  // still away: no second line
  // Back at 3250 after leaving at 1000, the 2250 ms away are printed with %f as 2.250000 secs; the
  // call at 3300 is already inside and writes nothing.
  watchWindowLeave(watch, true, false, true, 3250, "T3", log);
  watchWindowLeave(watch, true, false, true, 3300, "T4", log);
  EXPECT_EQ(log, "T1 - Exited the Window.\nT3 - Entered the Window, out 2.250000 secs.\n");
  EXPECT_TRUE(watch.insideWindow);
}

}  // namespace
}  // namespace qm
