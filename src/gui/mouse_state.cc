/*
 * Turns one frame of the InputState's mouse events into the MouseState flags. update first has the
 * InputState take the frame's events, then walks them in the order of their numbers. The walk sets
 * the pressed and released flags for this frame only, and the held flags until the opposite event
 * arrives. The status text and the click counts come from the same walk, and the last event wins
 * the status.
 */
#include "gui/mouse_state.h"

#include <SDL.h>

#include <algorithm>

#include "gui/input_state.h"

namespace qm {

MouseState::MouseState(InputState& input) : position(&input.mousePosition), input_(&input) {}

void MouseState::update() {
  InputState* input = input_;
  input->update();
  SDL_PumpEvents();
  position = &input->mousePosition;

  // The one-frame flags start clear on each update; the held flags keep their values between
  // frames.
  leftPressed = middlePressed = rightPressed = false;
  leftReleased = middleReleased = rightReleased = false;
  leftClicks = middleClicks = rightClicks = 0;
  // A press that starts a multiple click counts for the frame.
  const auto noteClicks = [](int& clicks, int press) { clicks = clicks == 0 ? press : std::min(clicks, press); };

  // Numbers with no entry in mouseEvents are skipped; a down and an up in one frame leave the
  // button pressed, released and not held.
  for (int number = 0; number < input->eventCount; ++number) {
    const auto found = input->mouseEvents.find(number);
    if (found == input->mouseEvents.end()) continue;
    const MouseEvent& event = found->second;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      if (event.button == SDL_BUTTON_LEFT) {
        leftPressed = leftHeld = true;
        noteClicks(leftClicks, event.clicks);
        status = "Left Button Down...";
      } else if (event.button == SDL_BUTTON_MIDDLE) {
        middlePressed = middleHeld = true;
        noteClicks(middleClicks, event.clicks);
        status = "Middle Button Down...";
      } else if (event.button == SDL_BUTTON_RIGHT) {
        rightPressed = rightHeld = true;
        noteClicks(rightClicks, event.clicks);
        status = "Right Button Down...";
      }
    } else if (event.type == SDL_MOUSEBUTTONUP) {
      if (event.button == SDL_BUTTON_LEFT) {
        leftReleased = true;
        leftHeld = false;
        status = "Left Button Up...";
      } else if (event.button == SDL_BUTTON_MIDDLE) {
        middleReleased = true;
        middleHeld = false;
        status = "Middle Button Up...";
      } else if (event.button == SDL_BUTTON_RIGHT) {
        rightReleased = true;
        rightHeld = false;
        status = "Right Button Up...";
      }
    } else if (event.type == SDL_MOUSEWHEEL) {
      // Only a button value of 1 or 0 changes the status; a wheel event with any other value
      // leaves it as it was.
      if (event.button == 1) status = "Wheel EventYou rolled away yourself!";
      if (event.button == 0) status = "Wheel EventYou rolled towards yourself!";
    }
  }
}

}  // namespace qm
