// One press of a key as the window takes it: where the key sits, what the
// student's keyboard layout makes of it, and the text it typed.
//
// The window acts on presses, one at a time and in the order they were made,
// never on which keys happen to be down when a frame looks: a press as short
// as a millisecond counts, and a key held down acts once (a shortcut) or at
// the system's key repeat (typing, editing keys). Shortcuts go by the key's
// meaning in the layout, so Ctrl with the key labelled Z is Ctrl+Z on a
// French or German keyboard too. The functions here are the rules every
// screen shares, plain functions of a press.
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
};

/// Ctrl (either) was held.
bool withCtrl(const KeyPress& press);
/// Shift (either) was held.
bool withShift(const KeyPress& press);

/// Return, the second Return key or the keypad's Enter.
bool isReturnKey(const KeyPress& press);

/// A fresh press (no repeat) of the letter `letter` ('a' to 'z') with Ctrl
/// held, by the letter the layout puts on the key.
bool isCtrlShortcut(const KeyPress& press, char letter);

/// The digit (0 to 9) a press stands for on a page of options: the digit it
/// typed (Shift with the AZERTY number row, the keypad with Num Lock on), or,
/// with no modifier held, the digit of a number-row key. -1 for any other
/// press.
int pressedDigit(const KeyPress& press);

/// Whether the text that a key-down with `modifiers` typed is the student's
/// typing: not with Ctrl or the left Alt held (a shortcut), and with the right
/// Alt only where the layout makes it AltGr, that is where the text is not
/// simply the key's own character `key` (right Alt as a plain Alt).
bool isTypedText(const std::string& text, SDL_Keycode key, uint16_t modifiers);

}  // namespace qm
