/*
 * Gives the capture chords their key-state array, a test array when one is set, else SDL's once
 * video is up, and checks two-key chords.
 */
#include "gui/capture_keys.h"

#include <SDL.h>

namespace qm {

namespace {
const uint8_t* testState = nullptr;
}

const uint8_t* captureKeyboardState() {
  if (testState) return testState;
  return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardState(nullptr) : nullptr;
}

bool captureChordHeld(const uint8_t* state, int modifier, int key) {
  return state && state[modifier] == 1 && state[key] == 1;
}

void setCaptureKeyboardStateForTests(const uint8_t* state) { testState = state; }

}  // namespace qm
