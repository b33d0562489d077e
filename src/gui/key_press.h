// One press of a key as the window takes it: where the key sits, what the
// student's keyboard layout makes of it, and the text it typed.
//
// The window acts on presses, one at a time and in the order they were made,
// never on which keys happen to be down when a frame looks: a press as short
// as a millisecond counts, and a key held down acts once (a shortcut) or at
// the system's key repeat (typing, editing keys). Shortcuts go by the Latin
// letter on the key in the layout, so Ctrl with the key labelled Z is Ctrl+Z
// on a French or German keyboard too, and Ctrl with the key that bears Z
// beside its Cyrillic or Greek letter on a Russian or Greek one (see
// gui/keyboard_layout.h). The functions here are the rules every screen
// shares, plain functions of a press.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace qm {

struct KeyPress {
  /// The key's place on the keyboard (SDL scancode).
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  /// What the layout makes of the key, unshifted (SDL keycode): SDLK_z for
  /// the key labelled Z wherever the layout puts it.
  SDL_Keycode key = SDLK_UNKNOWN;
  /// The modifiers held as the key went down (SDL_Keymod bits).
  uint16_t modifiers = 0;
  /// A key-down that the system's key repeat made while the key is held.
  bool repeat = false;
  /// What the press typed, as the layout types it (Shift, AltGr, dead keys
  /// and Compose included); empty for a key that types nothing and for a
  /// press whose text would be a shortcut's (Ctrl or Alt held).
  std::string text;
  /// The Latin letter ('a' to 'z') the key bears in the layout's Latin
  /// group, or at its place on a US keyboard where the layout has none; 0
  /// for a key that bears none, and where the layout is not known (see
  /// shortcutLetter).
  char letter = 0;
  /// The ASCII characters the key types without and with Shift in the
  /// layout's active group (the press's own modifiers aside); 0 for one
  /// that is none, and where the layout is not known.
  char plain = 0;
  char shifted = 0;
  /// The press cancelled an accent or a Compose sequence that was pending
  /// (a Backspace): the input method dropped the accent, and the press does
  /// nothing more.
  bool cancelsAccent = false;
};

/// Ctrl (either) was held.
bool withCtrl(const KeyPress& press);
/// Shift (either) was held.
bool withShift(const KeyPress& press);

/// Return, the second Return key or the keypad's Enter.
bool isReturnKey(const KeyPress& press);

/// The letter at `scancode` on a US keyboard ('a' to 'z'), or 0.
char usLetterAt(SDL_Scancode scancode);

/// The Latin letter ('a' to 'z') a press stands for in shortcuts, or 0: the
/// key's letter from the layout; where the layout is not known, the letter
/// SDL names the key by, or else the letter at its place on a US keyboard.
char shortcutLetter(const KeyPress& press);

/// The ASCII character the key types without Shift: from the layout
/// (KeyPress::plain), else what SDL names the key by; 0 for none.
char unshiftedCharacter(const KeyPress& press);

/// A fresh press (no repeat) of the letter `letter` ('a' to 'z') with Ctrl
/// held, by the press's shortcutLetter.
bool isCtrlShortcut(const KeyPress& press, char letter);

/// The digit (0 to 9) a press stands for on a page of options: the digit it
/// typed (the keypad with Num Lock on, AZERTY's number row with Shift), or,
/// without Ctrl or Alt, the digit the key types with or without Shift
/// (AZERTY's number row without it, Programmer Dvorak's "[" key: 7). Never
/// a key's place: a key that types no digit stands for none (-1).
int pressedDigit(const KeyPress& press);

/// Whether the text that a key-down with `modifiers` typed is the student's
/// typing: not with Ctrl or the left Alt held (a shortcut), and with the right
/// Alt only where the layout makes it AltGr, that is where the text is not
/// simply the key's own character `key` (right Alt as a plain Alt).
bool isTypedText(const std::string& text, SDL_Keycode key, uint16_t modifiers);

}  // namespace qm
