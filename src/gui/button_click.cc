#include "gui/button_click.h"

namespace qm {

bool ButtonClick::clicked(uint32_t now, int press, bool released, bool held, bool overButton) {
  // A press that starts a multiple click decides for every later one of it.
  if (press == 1) seriesHere = now - shownAt >= kButtonGuardMs;
  if (press > 0) {
    pressedHere = seriesHere;
    place = press;
  }
  const bool click = released && pressedHere && overButton;
  // Pressed again after this release, the button is down on this page still.
  if (released && !held) pressedHere = false;
  return click;
}

}  // namespace qm
