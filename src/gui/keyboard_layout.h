// What the student's keyboard layout makes of a key, beyond what SDL says of
// it: the Latin letter a shortcut goes by, the digit a key types, and
// whether an accent (a dead key) or a Compose sequence is pending.
//
// SDL names a key by the group of the layout that was active when it read
// the keymap: on a Russian or Greek layout Ctrl+Z then reads as Ctrl with a
// Cyrillic or Greek letter, and SDL names every number-row key by its place.
// The layout is read here from the X server's keyboard description (XKB) of
// the display the window is on:
// - a key's shortcut letter is the Latin letter it bears in the layout's
//   first Latin group (the first whose letter keys type the Latin letters),
//   or, where the layout has none, the letter at its place on a US keyboard;
// - what a key types without and with Shift in the group active at the
//   press (Programmer Dvorak's "[" key types 7 with Shift; SDL would call
//   it the 2 key);
// - the X input method composes accents and Compose sequences from the
//   locale's compose table, which a mirror here follows press by press, so
//   that a Backspace that cancels a pending accent is known as such.
// Where the window is not on an X display nothing of this is known
// (known() is false) and the callers keep to what SDL says.
//
// A KeyboardLayout holds SDL's connection to the display, which it does not
// own: drop it before SDL's video is shut down. Move-only; main thread only.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace qm {

class KeyboardLayout {
 public:
  /// Knows no layout.
  KeyboardLayout();
  /// The layout of the display `window` is on; one that knows nothing when
  /// it is not an X display (or the X server has no keyboard description).
  explicit KeyboardLayout(SDL_Window* window);
  ~KeyboardLayout();
  KeyboardLayout(KeyboardLayout&&) noexcept;
  KeyboardLayout& operator=(KeyboardLayout&&) noexcept;
  KeyboardLayout(const KeyboardLayout&) = delete;
  KeyboardLayout& operator=(const KeyboardLayout&) = delete;

  /// The display's keyboard description was read.
  bool known() const;
  /// Reads the keyboard description again (the layout was changed).
  void reload();

  /// The shortcut letter ('a' to 'z') of the key at `scancode`, or 0 for a
  /// key that bears none.
  char letterOf(SDL_Scancode scancode) const;
  /// The key whose shortcut letter is `letter`; SDL_SCANCODE_UNKNOWN when
  /// none is.
  SDL_Scancode keyOfLetter(char letter) const;
  /// The ASCII characters (32 to 126) the key at `scancode` of the main
  /// keyboard types without and with Shift in the group active now; 0 for
  /// a level that types none of them (keypad keys type what Num Lock says:
  /// 0 for both).
  std::pair<char, char> charactersOf(SDL_Scancode scancode) const;
  /// One press of the key at `scancode` with SDL's `modifiers`, as the input
  /// method takes it: whether it cancels a pending accent or Compose
  /// sequence (a Backspace then: the method drops the accent, and the
  /// Backspace must not take a character too).
  bool takePress(SDL_Scancode scancode, uint16_t modifiers);
  /// What the key typed ended any pending sequence.
  void takeText();
  /// Forgets a pending sequence (the window lost the keyboard).
  void forgetPending();

 private:
  struct Xkb;
  std::unique_ptr<Xkb> xkb_;
  /// The X keycode of each scancode (0: none), and each key's shortcut letter.
  std::array<uint8_t, SDL_NUM_SCANCODES> keycodes_{};
  std::array<char, SDL_NUM_SCANCODES> letters_{};
};

}  // namespace qm
