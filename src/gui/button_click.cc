#include "gui/button_click.h"

namespace qm {

bool ButtonClick::clicked(uint32_t now, bool pressed, bool released, bool held, bool overButton) {
  if (pressed) pressedHere = now - shownAt >= kButtonGuardMs;
  const bool click = released && pressedHere && overButton;
  // Pressed again after this release, the button is down on this page still.
  if (released && !held) pressedHere = false;
  return click;
}

}  // namespace qm
