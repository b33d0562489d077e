// A real SDL window for toolkit tests: the offscreen video driver with the
// software renderer (deterministic pixels, no display needed), a keyboard
// whose state the test sets (SDL does not change its own key-state array for
// pushed events), and a clock that only moves when the test or a delay moves
// it, both handed to the window through its loop's environment. The window
// state and loop are fresh ones; what the toolkit keeps process-wide (the
// image and overlay caches) is reset on both ends, and the environment
// variables that choose the drivers are put back at the end.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/gui_window.h"
#include "support/scoped_environment.h"

namespace qmtest {

class GuiHarness {
 public:
  explicit GuiHarness(int width = 640, int height = 480);
  ~GuiHarness();
  GuiHarness(const GuiHarness&) = delete;
  GuiHarness& operator=(const GuiHarness&) = delete;

  /// The window context, its size already read, with a fresh window state.
  qm::GuiWindow& window() { return window_; }
  qm::WindowState& state() { return state_; }
  /// The window's loop: its input, mouse and pacing.
  qm::WindowLoop& loop() { return *loop_; }
  qm::InputState* input() { return &loop_->input; }
  qm::MouseState* mouse() { return &loop_->mouse; }
  /// A fresh loop for the window, as a new window starts with, on the same
  /// clock and key array: screens made from now on use it.
  void startNewLoop();
  SDL_Renderer* renderer() { return window_.renderer; }

  /// Key state only (no event), as when a key is held across frames.
  void setKey(int scancode, bool down);
  /// Key state plus a key event (so that the input state takes the array),
  /// stamped with the modifiers held and with what the layout makes of the
  /// key: `keycode`, or by default what SDL's own (US) layout makes of it.
  void press(int scancode, SDL_Keycode keycode = SDLK_UNKNOWN);
  void release(int scancode, SDL_Keycode keycode = SDLK_UNKNOWN);
  /// A key that types `text`, as SDL reports one: its key-down, the text,
  /// its key-up.
  void type(int scancode, const std::string& text);
  /// Pressed and let go again before the next frame looks: the events are
  /// queued, the key is up.
  void tap(int scancode) {
    press(scancode);
    release(scancode);
  }
  void releaseAll();
  /// The key-repeat event of a held key.
  void repeat(int scancode);

  void pushText(const std::string& text);
  void pushMotion(int x, int y);
  /// A button event; `clicks` is its place in a multiple click, as SDL
  /// counts it (1 for a single click, 2 for the second of a double one...).
  void pushButton(uint8_t button, bool down, int x, int y, uint8_t clicks = 1);
  void pushWheel(int y);
  /// A window event of the harness's window (a close request, a leave...).
  void pushWindowEvent(SDL_WindowEventID id);
  /// The quit request SDL sends when the last window was asked to close.
  void pushQuit();

  /// The test clock, in milliseconds.
  uint32_t now = 100000;
  void advance(uint32_t ms) { now += ms; }
  /// Called after every delay (and every wait for an event) of the window's
  /// clock with the number of delays so far.
  std::function<void(int)> onDelay;
  int delayCount = 0;
  /// The milliseconds the last delay asked for (the clock has moved by them).
  uint32_t lastDelayMs = 0;

  /// Clears the whole window to one colour.
  void clear(uint8_t r, uint8_t g, uint8_t b);
  /// The colour of one pixel of what has been drawn so far.
  SDL_Color pixel(int x, int y);
  /// Whether any pixel of the rectangle differs from colour.
  bool anyPixelDiffers(const SDL_Rect& area, SDL_Color colour);

  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};

 private:
  void pushKey(int scancode, bool down, bool repeat = false, SDL_Keycode keycode = SDLK_UNKNOWN);

  ScopedEnvironment environment_;
  /// The window's environment: the test's clock and key array.
  qm::WindowEnvironment testEnvironment();

  qm::WindowState state_;
  std::unique_ptr<qm::WindowLoop> loop_;
  qm::GuiWindow window_;
};

}  // namespace qmtest
