#include "gui/key_press.h"

#include <cctype>

namespace qm {

bool withCtrl(const KeyPress& press) { return (press.modifiers & KMOD_CTRL) != 0; }

bool withShift(const KeyPress& press) { return (press.modifiers & KMOD_SHIFT) != 0; }

bool isReturnKey(const KeyPress& press) {
  return press.scancode == SDL_SCANCODE_RETURN || press.scancode == SDL_SCANCODE_RETURN2 ||
         press.scancode == SDL_SCANCODE_KP_ENTER;
}

bool isCtrlShortcut(const KeyPress& press, char letter) {
  return !press.repeat && withCtrl(press) && press.key == static_cast<SDL_Keycode>(letter);
}

int pressedDigit(const KeyPress& press) {
  if (press.text.size() == 1 && press.text[0] >= '0' && press.text[0] <= '9') return press.text[0] - '0';
  // The number row whatever it types: an AZERTY row types é, è... unshifted.
  const bool plain = (press.modifiers & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) == 0;
  if (plain && press.key >= SDLK_0 && press.key <= SDLK_9) return static_cast<int>(press.key - SDLK_0);
  return -1;
}

bool isTypedText(const std::string& text, SDL_Keycode key, uint16_t modifiers) {
  if ((modifiers & (KMOD_CTRL | KMOD_LALT)) != 0) return false;
  if ((modifiers & KMOD_RALT) == 0) return true;
  // A layout whose right Alt is a plain Alt types the key's own character
  // (as Shift would make it for a letter); AltGr types another.
  if (text.size() != 1 || key <= 0 || key >= 0x80) return true;
  const unsigned char typed = static_cast<unsigned char>(text[0]);
  return std::tolower(typed) != std::tolower(static_cast<unsigned char>(key));
}

}  // namespace qm
