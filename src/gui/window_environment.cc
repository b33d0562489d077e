/*
 * Each call uses the injected function when one is set and SDL's own call otherwise, so tests can
 * drive time, sleeping, event waits and the keyboard.
 */
#include "gui/window_environment.h"

#include <SDL.h>

namespace qm {

uint32_t WindowEnvironment::ticks() const { return clock ? clock() : SDL_GetTicks(); }

void WindowEnvironment::delay(uint32_t ms) const {
  if (sleep) {
    sleep(ms);
    return;
  }
  SDL_Delay(ms);
}

void WindowEnvironment::waitForEvent(uint32_t ms) const {
  if (eventWait) {
    eventWait(ms);
    return;
  }
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

const uint8_t* WindowEnvironment::keyboardState() const {
  return keyboard ? keyboard() : SDL_GetKeyboardState(nullptr);
}

}  // namespace qm
