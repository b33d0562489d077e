#include "gui/keyboard_layout.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/xvfb_display.h"

namespace qm {
namespace {

// The layouts of a private X server, as setxkbmap gives them, read through a
// window of SDL's on it.
class KeyboardLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.missing().empty()) GTEST_SKIP() << "Skipped: " << display.missing();
    if (!qmtest::programOnPath("setxkbmap")) GTEST_SKIP() << "Skipped: setxkbmap is not installed";
    display.useForSdl();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("Quizmill test", 0, 0, 64, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // The layout the window's display has once setxkbmap gave it `layout`.
  KeyboardLayout layoutOf(const std::string& layout, const std::string& variant = "",
                          const std::string& option = "") {
    EXPECT_TRUE(display.setKeyboardLayout(layout, variant, option)) << layout;
    KeyboardLayout read(window);
    EXPECT_TRUE(read.known());
    return read;
  }

  qmtest::XvfbDisplay display;
  SDL_Window* window = nullptr;
};

// Shortcuts go by the Latin letter on the key, in the layout's Latin group,
// whichever group is active; where the layout has none, by the key's place
// on a US keyboard.
TEST_F(KeyboardLayoutTest, TheShortcutLetterOfAKey) {
  const struct {
    const char* layout;
    const char* variant;
    SDL_Scancode key;
    char letter;
  } cases[] = {
      {"us", "", SDL_SCANCODE_Z, 'z'},
      {"ru,us", "", SDL_SCANCODE_Z, 'z'},           // Russian first: Latin letters from its us group
      {"ru,us", "", SDL_SCANCODE_SEMICOLON, 0},      // ж, and ";" in the us group
      {"gr", "", SDL_SCANCODE_W, 'w'},               // no Latin group: by its place
      {"ru,fr", "", SDL_SCANCODE_W, 'z'},            // the Latin group is AZERTY
      {"ru,fr", "", SDL_SCANCODE_SEMICOLON, 'm'},
      {"us", "dvorak", SDL_SCANCODE_S, 'o'},
      {"us", "dvorak", SDL_SCANCODE_Q, 0},           // the apostrophe
      {"de", "", SDL_SCANCODE_Y, 'z'},
  };
  for (const auto& c : cases) {
    const KeyboardLayout layout = layoutOf(c.layout, c.variant);
    EXPECT_EQ(layout.letterOf(c.key), c.letter) << c.layout << " " << c.variant << " " << c.key;
    if (c.letter != 0) {
      EXPECT_EQ(layout.keyOfLetter(c.letter), c.key) << c.layout << " " << c.variant;
    }
  }
}

TEST_F(KeyboardLayoutTest, WhatAKeyTypesWithoutAndWithShift) {
  const struct {
    const char* layout;
    const char* variant;
    SDL_Scancode key;
    std::pair<char, char> typed;
  } cases[] = {
      {"us", "", SDL_SCANCODE_2, {'2', '@'}},
      {"fr", "", SDL_SCANCODE_2, {0, '2'}},          // é, then 2
      {"us", "dvp", SDL_SCANCODE_2, {'[', '7'}},
      {"us", "dvp", SDL_SCANCODE_5, {'(', '1'}},
      {"fr", "", SDL_SCANCODE_6, {'-', '6'}},
      {"us", "", SDL_SCANCODE_EQUALS, {'=', '+'}},
      {"ru,us", "", SDL_SCANCODE_Z, {0, 0}},          // я in the active Russian group
      {"us", "", SDL_SCANCODE_KP_7, {0, 0}},          // the keypad types what Num Lock says
  };
  for (const auto& c : cases) {
    const KeyboardLayout layout = layoutOf(c.layout, c.variant);
    EXPECT_EQ(layout.charactersOf(c.key), c.typed) << c.layout << " " << c.variant << " " << c.key;
  }
}

// The presses as the input method takes them: a Backspace while an accent or
// a Compose sequence is pending cancels it, and only then.
TEST_F(KeyboardLayoutTest, ABackspaceThatCancelsAPendingAccent) {
  const struct {
    const char* what;
    const char* layout;
    const char* variant;
    const char* option;
    std::vector<std::pair<SDL_Scancode, uint16_t>> before;
    bool textBetween;  // the sequence typed its character before the Backspace
    bool cancels;
  } cases[] = {
      {"Portuguese dead tilde", "pt", "", "", {{SDL_SCANCODE_BACKSLASH, 0}}, false, true},
      {"Portuguese dead circumflex (Shift)", "pt", "", "", {{SDL_SCANCODE_BACKSLASH, KMOD_LSHIFT}}, false, true},
      {"dead tilde, then a", "pt", "", "", {{SDL_SCANCODE_BACKSLASH, 0}, {SDL_SCANCODE_A, 0}}, true, false},
      {"US international dead acute", "us", "intl", "", {{SDL_SCANCODE_APOSTROPHE, 0}}, false, true},
      {"Compose", "us", "", "compose:ralt", {{SDL_SCANCODE_RALT, 0}}, false, true},
      {"Compose, e", "us", "", "compose:ralt", {{SDL_SCANCODE_RALT, 0}, {SDL_SCANCODE_E, 0}}, false, true},
      {"a letter", "us", "", "", {{SDL_SCANCODE_A, 0}}, true, false},
      {"nothing", "us", "", "", {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyboardLayout layout = layoutOf(c.layout, c.variant, c.option);
    for (const auto& [key, modifiers] : c.before) EXPECT_FALSE(layout.takePress(key, modifiers));
    if (c.textBetween) layout.takeText();
    EXPECT_EQ(layout.takePress(SDL_SCANCODE_BACKSPACE, 0), c.cancels);
    // The accent goes with it: a second Backspace deletes.
    EXPECT_FALSE(layout.takePress(SDL_SCANCODE_BACKSPACE, 0));
  }
}

TEST_F(KeyboardLayoutTest, AWindowOffXKnowsNoLayout) {
  const KeyboardLayout none;
  EXPECT_FALSE(none.known());
  EXPECT_EQ(none.letterOf(SDL_SCANCODE_Z), 0);
  EXPECT_EQ(none.charactersOf(SDL_SCANCODE_2), (std::pair<char, char>{0, 0}));
  KeyboardLayout copy = KeyboardLayout(nullptr);
  EXPECT_FALSE(copy.known());
  EXPECT_FALSE(copy.takePress(SDL_SCANCODE_BACKSPACE, 0));
}

}  // namespace
}  // namespace qm
