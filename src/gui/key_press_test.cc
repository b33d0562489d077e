#include "gui/key_press.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

KeyPress pressOf(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers, const char* text, bool repeat = false) {
  return KeyPress{scancode, key, modifiers, repeat, text};
}

// Presses as SDL reports them on the layouts named (the key's keycode is the
// layout's unshifted symbol; SDL gives the AZERTY number row its digits).
TEST(KeyPressTest, TheDigitAPressStandsFor) {
  const struct {
    const char* what;
    KeyPress press;
    int digit;
  } cases[] = {
      {"US 2", pressOf(SDL_SCANCODE_2, SDLK_2, 0, "2"), 2},
      {"AZERTY 2 unshifted (types é)", pressOf(SDL_SCANCODE_2, SDLK_2, 0, "\xc3\xa9"), 2},
      {"AZERTY Shift+2 (types 2)", pressOf(SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT, "2"), 2},
      {"US Shift+2 (types @)", pressOf(SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT, "@"), -1},
      {"keypad 7, Num Lock on", pressOf(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, "7"), 7},
      {"keypad 7, Num Lock off (Home)", pressOf(SDL_SCANCODE_KP_7, SDLK_KP_7, 0, ""), -1},
      {"Ctrl+2", pressOf(SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, ""), -1},
      {"Alt+2", pressOf(SDL_SCANCODE_2, SDLK_2, KMOD_LALT, ""), -1},
      {"Portuguese AltGr+2 (types @)", pressOf(SDL_SCANCODE_2, SDLK_2, KMOD_RALT, "@"), -1},
      {"a letter", pressOf(SDL_SCANCODE_A, SDLK_a, 0, "a"), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(pressedDigit(c.press), c.digit) << c.what;
}

TEST(KeyPressTest, ShortcutsGoByTheLetterTheLayoutPutsOnTheKey) {
  const struct {
    const char* what;
    KeyPress press;
    char letter;
    bool shortcut;
  } cases[] = {
      {"US Ctrl+Z", pressOf(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, ""), 'z', true},
      {"AZERTY Ctrl+Z (where W sits)", pressOf(SDL_SCANCODE_W, SDLK_z, KMOD_LCTRL, ""), 'z', true},
      {"AZERTY Ctrl+W (where Z sits)", pressOf(SDL_SCANCODE_Z, SDLK_w, KMOD_LCTRL, ""), 'z', false},
      {"QWERTZ Ctrl+Z (where Y sits)", pressOf(SDL_SCANCODE_Y, SDLK_z, KMOD_RCTRL, ""), 'z', true},
      {"QWERTZ Ctrl+Y (where Z sits)", pressOf(SDL_SCANCODE_Z, SDLK_y, KMOD_LCTRL, ""), 'y', true},
      {"without Ctrl", pressOf(SDL_SCANCODE_Z, SDLK_z, 0, "z"), 'z', false},
      {"held down (a repeat)", pressOf(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, "", true), 'v', false},
  };
  for (const auto& c : cases) EXPECT_EQ(isCtrlShortcut(c.press, c.letter), c.shortcut) << c.what;
}

TEST(KeyPressTest, BothReturnKeysAndTheKeypadsEnterAreReturn) {
  EXPECT_TRUE(isReturnKey(pressOf(SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "")));
  EXPECT_TRUE(isReturnKey(pressOf(SDL_SCANCODE_RETURN2, SDLK_RETURN2, 0, "")));
  EXPECT_TRUE(isReturnKey(pressOf(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, "")));
  EXPECT_FALSE(isReturnKey(pressOf(SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " ")));
}

}  // namespace
}  // namespace qm
