// What the frame loops of one window run on: the environment they read the
// clock and the keyboard from, the window's input and mouse state, its frame
// pacing, the toasts it shows, and its captures with their messages. Whoever
// opens the window makes one and hands it to every screen through the
// window's GuiWindow, and keeps it until the window's last screen is gone; a
// new window starts with fresh ones. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/frame_pacing.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/screen_capture.h"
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
  /// The toasts showing: (tick of the toast, text), oldest first (see
  /// gui/toasts.h).
  std::vector<std::pair<uint32_t, std::string>> toasts;
  /// Failure and success lines of the window's captures, waiting for a
  /// verbose capture object (see gui/screen_capture.h): a capture adds its
  /// lines here and a verbose one moves them to its screen, so lines of a
  /// silent object are not lost.
  std::vector<std::string> captureErrors;
  /// One capture object per kind of question screen (by the kind's number),
  /// made on its first capture step and kept while the window lives, and
  /// the tick before which that step does not run again.
  struct KindCapture {
    std::unique_ptr<ScreenCapture> capture;
    uint32_t nextTick = 0;
  };
  std::array<KindCapture, 3> screenCaptures;
  /// Frames the question screens have drawn and presented (a frame that
  /// would show what the window already shows is neither).
  uint64_t framesPresented = 0;
  /// Whether the question screens draw through their static layers (on by
  /// default). Off, every frame is drawn directly: tests compare the two.
  bool staticLayers = true;

  uint32_t ticks() const { return environment.ticks(); }
  void delay(uint32_t ms) const { environment.delay(ms); }
};

}  // namespace qm
