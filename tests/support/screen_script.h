// Drives a question screen's frame loop from a test: each frame of a screen
// ends in one delay of the window's clock, so actions are keyed by the
// number of delays so far.
// The test clock moves by a fixed step per delay. A screen still running
// after the frame limit is ended by switching the quit shortcut on (and the
// file's block's exam mode off, which would refuse it); an exam's window
// refuses it too, so its test lets the window go by the limit. A screen that
// runs on regardless throws out of its frame loop, so a broken screen fails
// its test instead of hanging it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>

#include "support/gui_harness.h"

namespace qmtest {

class ScreenScript {
 public:
  explicit ScreenScript(GuiHarness& gui, uint32_t msPerFrame = 1, int frameLimit = 3000);

  /// Runs action after the given frame (1 = after the first frame).
  void at(int frame, std::function<void()> action);
  /// Moves the pointer to (x, y) and clicks there with `button`, in one
  /// frame, as a student makes a click: the clock first moves past the time
  /// a fresh page takes no click (on an option or a button).
  void click(int x, int y, uint8_t button = SDL_BUTTON_LEFT);
  /// The same at the centre of `box` (an option's cell, a button).
  void clickIn(const SDL_Rect& box, uint8_t button = SDL_BUTTON_LEFT);
  /// A left click on a question screen's button.
  void clickButton(const SDL_Rect& button) { clickIn(button); }
  /// Whether the frame limit was reached.
  bool timedOut() const { return timedOut_; }
  int frames() const { return gui_.delayCount; }

 private:
  GuiHarness& gui_;
  uint32_t msPerFrame_;
  int frameLimit_;
  bool timedOut_ = false;
  std::multimap<int, std::function<void()>> actions_;
};

/// The centre of a rectangle.
inline SDL_Point centreOf(const SDL_Rect& box) { return SDL_Point{box.x + box.w / 2, box.y + box.h / 2}; }

}  // namespace qmtest
