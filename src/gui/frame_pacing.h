// The window's frame rate.
//
// Every frame loop of the window (the question screens, the information
// screen and its cards, the message screen) ends its frame with paceFrame,
// which sleeps until 1/60 s after the previous frame began: at most about 60
// frames per second, not as many as the machine can draw.
//
// A frame after which nothing on the screen can change by itself (a still
// frame: no event came in, no key or mouse button is down, no toast is
// showing and the screen animates nothing) is followed by rest: paceFrame
// sleeps, without drawing, until an event arrives or a key or button is
// down. A screen with a timed rule of its own (`wakeWhen`) rests in steps of
// 1/60 s instead, until the rule falls due. A screen that only waits for the
// student therefore neither draws nor wakes while nothing happens.
//
// Sleeps and the clock are the window's environment's (its WindowLoop), so
// tests pace with their own clock; the loop also keeps when the previous
// frame began. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace qm {

struct WindowLoop;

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

/// What the pacing of one window remembers.
struct FramePacing {
  /// When the previous frame began, in thirds of a millisecond.
  uint32_t previousFrameBegan = 0;
  /// Frames ended so far (benchmarks).
  uint64_t framesEnded = 0;
};

/// The toolkit's part of a still frame: the window's last input update took
/// no event, no key or mouse button is down, and no toast is showing.
bool toolkitStill(const WindowLoop& loop);

/// The longest single sleep of a resting screen (waitForEvent), in ms.
inline constexpr uint32_t kRestMs = 1000;

/// Ends a frame of the window `loop` runs: one delay (of 0 ms when the frame
/// ran late). After a still frame, it sleeps on until an event is pending or
/// a key or button is down: in waitForEvent sleeps of at most kRestMs, or,
/// with `wakeWhen`, in sleeps of 1/60 s each until `wakeWhen` (given the
/// clock) says a timed rule is due.
void paceFrame(WindowLoop& loop, bool still = false, const std::function<bool(uint32_t)>& wakeWhen = nullptr);

/// Asks the renderer to present in step with the display where it can; the
/// pacing keeps the rate where it cannot.
void requestVsync(SDL_Renderer* renderer);

}  // namespace qm
