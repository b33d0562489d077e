// What the frame loops of one window run on: the environment they read the
// clock and the keyboard from, the window's input and mouse state, and its
// frame pacing. Whoever opens the window makes one and hands it to every
// screen through the window's GuiWindow; a new window starts with fresh
// ones. Main thread only.
#pragma once

#include <cstdint>
#include <utility>

#include "gui/frame_pacing.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/window_environment.h"

namespace qm {

struct WindowLoop {
  /// Makes no SDL call, so it may be made before SDL is initialised.
  explicit WindowLoop(WindowEnvironment environment = {})
      : environment(std::move(environment)), input(this->environment), mouse(input) {}
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  const WindowEnvironment environment;
  InputState input;
  MouseState mouse;
  FramePacing pacing;

  uint32_t ticks() const { return environment.ticks(); }
  void delay(uint32_t ms) const { environment.delay(ms); }
};

}  // namespace qm
