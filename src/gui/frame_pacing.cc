#include "gui/frame_pacing.h"

#include "gui/gui_clock.h"

namespace qm {

namespace {

uint32_t& previousFrameBegan() {
  static uint32_t began = 0;
  return began;
}

}  // namespace

FramePace framePace(uint32_t frameBegan, uint32_t nowMs) {
  const uint32_t now = nowMs * 3;  // wraps with the clock: 2^32 * 3 is 0 modulo 2^32
  const uint32_t due = frameBegan + kFrameThirds;
  const auto left = static_cast<int32_t>(due - now);
  if (left <= 0 || left > static_cast<int32_t>(kFrameThirds)) return FramePace{0, now};
  return FramePace{(static_cast<uint32_t>(left) + 2) / 3, due};
}

void paceFrame() {
  const FramePace pace = framePace(previousFrameBegan(), guiTicks());
  guiDelay(pace.waitMs);
  previousFrameBegan() = pace.nextFrameBegan;
}

void requestVsync(SDL_Renderer* renderer) { SDL_RenderSetVSync(renderer, 1); }

void resetFramePacingForTests() { previousFrameBegan() = 0; }

}  // namespace qm
