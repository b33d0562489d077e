// The mouse as the graphical screens read it, frame by frame.
//
// One process-wide MouseState, reached through getMouseState(), sits on the
// InputState: MouseState::update runs the frame's input update and turns the
// frame's mouse events into held, pressed-this-frame and released-this-frame
// flags and a status text. position points at the InputState's mouse
// position (not owned). The free-hand canvas writes the window-leave flags.
// Made at start-up without SDL calls, never destroyed; main thread only.
#pragma once

#include <string>

#include "gui/vector2d.h"

namespace qm {

class MouseState {
 public:
  MouseState();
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
};

/// The process-wide mouse singleton, made on first use (after the input
/// singleton, whose mouse position it shares).
MouseState* getMouseState();

/// Makes both input singletons; called at start-up.
void initInputSingletons();

/// Puts the mouse singleton back to its start values (tests only).
void resetMouseStateForTests();

}  // namespace qm
