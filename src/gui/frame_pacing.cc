/*
 * Paces a window's frame loop. framePace does the timing sums in thirds of a millisecond, so 1/60
 * s is a whole 50. paceFrame sleeps the rest of the frame, then, after a still frame, waits for
 * input or for wakeWhen.
 */
#include "gui/frame_pacing.h"

#include <algorithm>

#include "gui/window_loop.h"

namespace qm {

namespace {

// Stores the planned start of the next frame, not the clock after waking, so rounding never builds
// up.
void sleepUntilNextFrame(WindowLoop& loop) {
  const FramePace pace = framePace(loop.pacing.previousFrameBegan, loop.ticks());
  loop.delay(pace.waitMs);
  loop.pacing.previousFrameBegan = pace.nextFrameBegan;
}

bool keyOrButtonDown(const InputState& input) {
  if (input.mouseButtons != 0) return true;
  const uint8_t* keys = input.keyboardState;
  // Any scancode whose byte is 1 counts as a key held down.
  return keys != nullptr && std::find(keys, keys + SDL_NUM_SCANCODES, 1) != keys + SDL_NUM_SCANCODES;
}

bool eventPending() {
  // The events from the operating system must be pumped into SDL's queue before SDL_HasEvents can
  // see them.
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

}  // namespace

FramePace framePace(uint32_t frameBegan, uint32_t nowMs) {
  // Thirds wrap with the millisecond clock, so the subtraction below stays correct across the
  // wrap.
  const uint32_t now = nowMs * 3;  // wraps with the clock: 2^32 * 3 is 0 modulo 2^32
  const uint32_t due = frameBegan + kFrameThirds;
  const auto left = static_cast<int32_t>(due - now);
  // A left above 50 means the clock reads earlier than the frame began, for example began 3000
  // with nowMs 999 gives 53. That case and a late frame both wait 0, and the next frame begins
  // now.
  if (left <= 0 || left > static_cast<int32_t>(kFrameThirds)) return FramePace{0, now};
  // Rounds up to whole milliseconds, for example 35 thirds left gives (35 + 2) / 3 = 12 ms.
  return FramePace{(static_cast<uint32_t>(left) + 2) / 3, due};
}

bool toolkitStill(const WindowLoop& loop) {
  return loop.input.eventsTaken == 0 && !keyOrButtonDown(loop.input) && loop.toasts.empty();
}

void paceFrame(WindowLoop& loop, bool still, const std::function<bool(uint32_t)>& wakeWhen) {
  ++loop.pacing.framesEnded;
  sleepUntilNextFrame(loop);
  if (!still) return;
  while (!eventPending() && !keyOrButtonDown(loop.input) && !(wakeWhen && wakeWhen(loop.ticks()))) {
    if (wakeWhen) {
      sleepUntilNextFrame(loop);
      continue;
    }
    // Nothing on the screen changes before an event comes: the program
    // sleeps until one does, and its next frame begins then.
    loop.environment.waitForEvent(kRestMs);
    // The next frame is counted from waking, so it gets a full 1/60 s and no catch-up.
    loop.pacing.previousFrameBegan = loop.ticks() * 3;
  }
}

void requestVsync(SDL_Renderer* renderer) { SDL_RenderSetVSync(renderer, 1); }

}  // namespace qm
