#include "gui/key_press.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

KeyPress pressOf(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers, const char* text, bool repeat = false) {
  return KeyPress{scancode, key, modifiers, repeat, text};
}

// A press as the layout describes it: the ASCII characters its key types
// without and with Shift (0: none, or the layout not known).
KeyPress described(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers, const char* text, char plain,
                   char shifted) {
  KeyPress press = pressOf(scancode, key, modifiers, text);
  press.plain = plain;
  press.shifted = shifted;
  return press;
}

// Presses as SDL reports them on the layouts named (SDL names every
// number-row key by its digit, whatever it types). A key chooses by the digit
// it types, with or without Shift, never by its place.
TEST(KeyPressTest, TheDigitAPressStandsFor) {
  const struct {
    const char* what;
    KeyPress press;
    int digit;
  } cases[] = {
      {"US 2", described(SDL_SCANCODE_2, SDLK_2, 0, "2", '2', '@'), 2},
      {"US Shift+2 (types @)", described(SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT, "@", '2', '@'), 2},
      {"AZERTY 2 unshifted (types é)", described(SDL_SCANCODE_2, SDLK_2, 0, "\xc3\xa9", 0, '2'), 2},
      {"AZERTY Shift+2 (types 2)", described(SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT, "2", 0, '2'), 2},
      {"Programmer Dvorak's [ (Shift: 7)", described(SDL_SCANCODE_2, SDLK_2, 0, "[", '[', '7'), 7},
      {"Programmer Dvorak's ( (Shift: 1)", described(SDL_SCANCODE_5, SDLK_5, 0, "(", '(', '1'), 1},
      {"Programmer Dvorak's & (no digit)", described(SDL_SCANCODE_1, SDLK_1, 0, "&", '&', '%'), -1},
      {"the layout unknown: what it typed only", pressOf(SDL_SCANCODE_2, SDLK_2, 0, "["), -1},
      {"keypad 7, Num Lock on", pressOf(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, "7"), 7},
      {"keypad 7, Num Lock off (Home)", pressOf(SDL_SCANCODE_KP_7, SDLK_KP_7, 0, ""), -1},
      {"Ctrl+2", described(SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, "", '2', '@'), -1},
      {"Alt+2", described(SDL_SCANCODE_2, SDLK_2, KMOD_LALT, "", '2', '@'), -1},
      {"Portuguese AltGr+2 (types @)", described(SDL_SCANCODE_2, SDLK_2, KMOD_RALT, "@", '2', '"'), -1},
      {"a letter", described(SDL_SCANCODE_A, SDLK_a, 0, "a", 'a', 'A'), -1},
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
      {"Russian Ctrl+Z, the layout unknown: by its place", pressOf(SDL_SCANCODE_Z, 0x44f, KMOD_LCTRL, ""), 'z',
       true},
  };
  for (const auto& c : cases) EXPECT_EQ(isCtrlShortcut(c.press, c.letter), c.shortcut) << c.what;
}

// The letter a press stands for in shortcuts: the layout's, when it knows
// the key; else the one SDL names the key by, or the one at its place.
TEST(KeyPressTest, TheShortcutLetterOfAPress) {
  KeyPress russianZ = pressOf(SDL_SCANCODE_Z, 0x44f, KMOD_LCTRL, "");
  EXPECT_EQ(shortcutLetter(russianZ), 'z');
  russianZ.letter = 'z';
  EXPECT_EQ(shortcutLetter(russianZ), 'z');
  KeyPress french = pressOf(SDL_SCANCODE_Q, SDLK_a, 0, "a");
  EXPECT_EQ(shortcutLetter(french), 'a');
  french.letter = 'a';
  EXPECT_EQ(shortcutLetter(french), 'a');
  EXPECT_EQ(shortcutLetter(pressOf(SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, ";")), 0);
  EXPECT_EQ(usLetterAt(SDL_SCANCODE_A), 'a');
  EXPECT_EQ(usLetterAt(SDL_SCANCODE_Z), 'z');
  EXPECT_EQ(usLetterAt(SDL_SCANCODE_1), 0);
}

TEST(KeyPressTest, BothReturnKeysAndTheKeypadsEnterAreReturn) {
  EXPECT_TRUE(isReturnKey(pressOf(SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "")));
  EXPECT_TRUE(isReturnKey(pressOf(SDL_SCANCODE_RETURN2, SDLK_RETURN2, 0, "")));
  EXPECT_TRUE(isReturnKey(pressOf(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, "")));
  EXPECT_FALSE(isReturnKey(pressOf(SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " ")));
}

}  // namespace
}  // namespace qm
