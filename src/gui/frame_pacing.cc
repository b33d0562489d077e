#include "gui/frame_pacing.h"

#include <algorithm>

#include "gui/gui_clock.h"
#include "gui/input_state.h"
#include "gui/toasts.h"

namespace qm {

namespace {

uint32_t& previousFrameBegan() {
  static uint32_t began = 0;
  return began;
}

uint64_t& framesEnded() {
  static uint64_t frames = 0;
  return frames;
}

void sleepUntilNextFrame() {
  const FramePace pace = framePace(previousFrameBegan(), guiTicks());
  guiDelay(pace.waitMs);
  previousFrameBegan() = pace.nextFrameBegan;
}

bool keyOrButtonDown() {
  const InputState* input = getInputState();
  if (input->mouseButtons != 0) return true;
  const uint8_t* keys = input->keyboardState;
  return keys != nullptr && std::find(keys, keys + SDL_NUM_SCANCODES, 1) != keys + SDL_NUM_SCANCODES;
}

bool eventPending() {
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

}  // namespace

FramePace framePace(uint32_t frameBegan, uint32_t nowMs) {
  const uint32_t now = nowMs * 3;  // wraps with the clock: 2^32 * 3 is 0 modulo 2^32
  const uint32_t due = frameBegan + kFrameThirds;
  const auto left = static_cast<int32_t>(due - now);
  if (left <= 0 || left > static_cast<int32_t>(kFrameThirds)) return FramePace{0, now};
  return FramePace{(static_cast<uint32_t>(left) + 2) / 3, due};
}

bool toolkitStill() { return getInputState()->eventsTaken == 0 && !keyOrButtonDown() && toastMessages().empty(); }

void paceFrame(bool still, const std::function<bool(uint32_t)>& wakeWhen) {
  ++framesEnded();
  sleepUntilNextFrame();
  if (!still) return;
  while (!eventPending() && !keyOrButtonDown() && !(wakeWhen && wakeWhen(guiTicks()))) {
    if (wakeWhen) {
      sleepUntilNextFrame();
      continue;
    }
    // Nothing on the screen changes before an event comes: the program
    // sleeps until one does, and its next frame begins then.
    guiWaitForEvent(kRestMs);
    previousFrameBegan() = guiTicks() * 3;
  }
}

uint64_t pacedFrames() { return framesEnded(); }

void requestVsync(SDL_Renderer* renderer) { SDL_RenderSetVSync(renderer, 1); }

void resetFramePacingForTests() { previousFrameBegan() = 0; }

}  // namespace qm
