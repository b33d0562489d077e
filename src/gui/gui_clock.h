// The toolkit's tick source: SDL ticks in milliseconds and SDL's delay.
//
// Every timing rule of the graphical toolkit (key repeat, toasts, the submit
// wait, the caret pulse) reads guiTicks() and sleeps with guiDelay(), so tests
// can replace both with a clock of their own. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

/// Milliseconds since SDL started (SDL_GetTicks), or the test clock.
uint32_t guiTicks();

/// Sleeps for ms milliseconds (SDL_Delay), or advances the test clock.
void guiDelay(uint32_t ms);

/// Sleeps until an event is pending (it stays queued) or ms milliseconds
/// have passed (SDL_WaitEventTimeout), or, with the test clock, as guiDelay.
void guiWaitForEvent(uint32_t ms);

/// Replaces the tick source and the delay; empty functions restore SDL's.
void setGuiClockForTests(std::function<uint32_t()> ticks, std::function<void(uint32_t)> delay);

}  // namespace qm
