// The mouse as the graphical screens read it, frame by frame.
//
// The window's MouseState (in its WindowLoop) sits on the window's
// InputState: MouseState::update runs the frame's input update and turns the
// frame's mouse events into held, pressed-this-frame and released-this-frame
// flags and a status text. position points at the InputState's mouse
// position (not owned). The free-hand canvas writes the window-leave flags.
// Made without SDL calls; main thread only.
#pragma once

#include <string>

#include "gui/vector2d.h"

namespace qm {

class InputState;

class MouseState {
 public:
  /// Reads `input`, which outlives it.
  explicit MouseState(InputState& input);
  MouseState(const MouseState&) = delete;
  MouseState& operator=(const MouseState&) = delete;

  /// Once per frame, before anything reads the mouse or the keyboard.
  void update();

  std::string status;
  Vector2D* position = nullptr;
  /// Lets the free-hand canvas print its window-leave lines.
  bool verbose = false;
  bool outsideWindow = false;
  bool leftWindow = false;
  bool leftHeld = false, middleHeld = false, rightHeld = false;
  bool leftPressed = false, middlePressed = false, rightPressed = false;
  bool leftReleased = false, middleReleased = false, rightReleased = false;
  /// The place in its multiple click of the frame's first press of each
  /// button (1 for a single click...); 0 when the button was not pressed.
  int leftClicks = 0, middleClicks = 0, rightClicks = 0;

 private:
  InputState* input_;
};

}  // namespace qm
