// The window's frame rate.
//
// Every frame loop of the window (the question screens, the information
// screen and its cards, the message screen) ends its frame with paceFrame,
// which sleeps until 1/60 s after the previous frame began. A screen that only
// waits for the student therefore draws about 60 frames per second, not as
// many as the machine can. Events that arrive during the sleep are taken by
// the next frame; the timed rules read their own millisecond clock and keep
// their times. Sleeps go through guiDelay and the clock through guiTicks, so
// tests pace with their own clock. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace qm {

/// 1/60 s in thirds of a millisecond, the unit of the pacing decision: frames
/// then come exactly 1/60 s apart on average on a millisecond clock.
inline constexpr uint32_t kFrameThirds = 50;

/// What ends a frame: how long to sleep, and when the next frame begins (in
/// thirds of a millisecond, wrapping like the clock).
struct FramePace {
  uint32_t waitMs = 0;
  uint32_t nextFrameBegan = 0;
};

/// The decision for a frame that began at `frameBegan` (thirds of a ms) when
/// the clock reads `nowMs`: sleep what is left of 1/60 s, rounded up to whole
/// milliseconds, and the next frame begins on time. A frame that ran late, or
/// a clock that reads earlier than the frame began, sleeps 0 ms and the next
/// frame begins now.
FramePace framePace(uint32_t frameBegan, uint32_t nowMs);

/// Ends a frame: one guiDelay (of 0 ms when the frame ran late).
void paceFrame();

/// Asks the renderer to present in step with the display where it can; the
/// pacing keeps the rate where it cannot.
void requestVsync(SDL_Renderer* renderer);

/// Forgets when the previous frame began (tests).
void resetFramePacingForTests();

}  // namespace qm
