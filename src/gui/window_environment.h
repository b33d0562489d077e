// What a window reads from outside the program: its clock in milliseconds,
// its sleeps, the wait for an event and the keyboard's state. A default one
// is SDL's (each empty function stands for SDL's call); the window's entry
// makes it, tests hand in a clock and a keyboard of their own. Every timing
// rule of the window (key repeat, toasts, the submit wait, the caret pulse,
// the frame pacing) reads it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

struct WindowEnvironment {
  /// Milliseconds since SDL started; empty: SDL_GetTicks.
  std::function<uint32_t()> clock;
  /// Sleeps for the given milliseconds; empty: SDL_Delay.
  std::function<void(uint32_t)> sleep;
  /// Sleeps until an event is pending or the given milliseconds passed;
  /// empty: SDL_WaitEventTimeout.
  std::function<void(uint32_t)> eventWait;
  /// The keyboard's state by scancode (1 = down); empty:
  /// SDL_GetKeyboardState. SDL only changes its array for real key presses,
  /// so tests and recorders of key chords hand in one of their own.
  std::function<const uint8_t*()> keyboard;

  uint32_t ticks() const;
  void delay(uint32_t ms) const;
  /// An event stays queued for whoever takes it.
  void waitForEvent(uint32_t ms) const;
  const uint8_t* keyboardState() const;
};

}  // namespace qm
