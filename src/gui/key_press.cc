/*
 * Implements the shared rules for reading a KeyPress: modifier tests, Return detection, the letter
 * a press stands for in shortcuts, its digit, and whether its text counts as typing. Each lookup
 * falls back in steps from the layout's data (letter, plain, shifted) to SDL's keycode and then to
 * the key's US place.
 */
#include "gui/key_press.h"

#include <cctype>

namespace qm {

bool withCtrl(const KeyPress& press) { return (press.modifiers & KMOD_CTRL) != 0; }

bool withShift(const KeyPress& press) { return (press.modifiers & KMOD_SHIFT) != 0; }

bool isReturnKey(const KeyPress& press) {
  return press.scancode == SDL_SCANCODE_RETURN || press.scancode == SDL_SCANCODE_RETURN2 ||
         press.scancode == SDL_SCANCODE_KP_ENTER;
}

char usLetterAt(SDL_Scancode scancode) {
  if (scancode < SDL_SCANCODE_A || scancode > SDL_SCANCODE_Z) return 0;
  // SDL's A to Z scancodes are consecutive, so scancode A+2 gives 'c'.
  return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
}

char shortcutLetter(const KeyPress& press) {
  if (press.letter != 0) return press.letter;
  // SDL's letter keycodes are their lowercase ASCII codes, so the cast yields the letter.
  if (press.key >= SDLK_a && press.key <= SDLK_z) return static_cast<char>(press.key);
  return usLetterAt(press.scancode);
}

char unshiftedCharacter(const KeyPress& press) {
  if (press.plain != 0) return press.plain;
  return press.key >= 0x20 && press.key <= 0x7E ? static_cast<char>(press.key) : '\0';
}

bool isCtrlShortcut(const KeyPress& press, char letter) {
  return !press.repeat && withCtrl(press) && shortcutLetter(press) == letter;
}

int pressedDigit(const KeyPress& press) {
  const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
  // A typed single digit wins even with modifiers, so AZERTY Shift+2 typing "2" gives 2. Otherwise
  // Ctrl or Alt ends the search.
  if (press.text.size() == 1 && digit(press.text[0]) >= 0) return digit(press.text[0]);
  if ((press.modifiers & (KMOD_CTRL | KMOD_ALT)) != 0) return -1;
  // plain before shifted: Programmer Dvorak's key with plain '[' and shifted '7' gives 7.
  return digit(press.plain) >= 0 ? digit(press.plain) : digit(press.shifted);
}

bool isTypedText(const std::string& text, SDL_Keycode key, uint16_t modifiers) {
  if ((modifiers & (KMOD_CTRL | KMOD_LALT)) != 0) return false;
  if ((modifiers & KMOD_RALT) == 0) return true;
  // A layout whose right Alt is a plain Alt types the key's own character
  // (as Shift would make it for a letter); AltGr types another.
  if (text.size() != 1 || key <= 0 || key >= 0x80) return true;
  const unsigned char typed = static_cast<unsigned char>(text[0]);
  // Case-folded, so right Alt typing "A" on the a key reads as a plain Alt, while "@" on the 2 key
  // counts as AltGr.
  return std::tolower(typed) != std::tolower(static_cast<unsigned char>(key));
}

}  // namespace qm
