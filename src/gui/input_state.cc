#include "gui/input_state.h"

#include <SDL.h>

#include <utility>

#include "gui/gui_clock.h"

namespace qm {

namespace {

std::function<const uint8_t*()>& keyboardStateSource() {
  static std::function<const uint8_t*()> source;
  return source;
}

const uint8_t* currentKeyboardState() {
  if (keyboardStateSource()) return keyboardStateSource()();
  return SDL_GetKeyboardState(nullptr);
}

InputState*& inputStateSingleton() {
  static InputState* instance = nullptr;
  return instance;
}

bool textSuppressingModifierDown(const uint8_t* state) {
  return isKeyDown(state, scancode::kLeftCtrl) || isKeyDown(state, scancode::kRightCtrl) ||
         isKeyDown(state, scancode::kLeftAlt) || isKeyDown(state, scancode::kRightAlt);
}

uint8_t buttonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_RIGHT: return 4;
    default: return 0;
  }
}

}  // namespace

void InputState::update() {
  mouseEvents.clear();
  eventCount = 0;
  eventsTaken = 0;
  windowEventsTaken = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    ++eventsTaken;
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        keyboardState = currentKeyboardState();
        break;
      case SDL_TEXTINPUT:
        // With Ctrl or Alt held the text is a shortcut, not typing.
        if (!textSuppressingModifierDown(keyboardState)) typedText.emplace_back(event.text.text);
        break;
      case SDL_MOUSEMOTION:
        mousePosition.setX(static_cast<float>(event.motion.x));
        mousePosition.setY(static_cast<float>(event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        mouseButtons |= buttonBit(event.button.button);
        mouseEvents[eventCount++] = MouseEvent{event.button.button, SDL_MOUSEBUTTONDOWN};
        break;
      case SDL_MOUSEBUTTONUP:
        mouseButtons &= static_cast<uint8_t>(~buttonBit(event.button.button));
        mouseEvents[eventCount++] = MouseEvent{event.button.button, SDL_MOUSEBUTTONUP};
        break;
      case SDL_WINDOWEVENT:
        ++windowEventsTaken;
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointerInWindow = false;
        if (event.window.event == SDL_WINDOWEVENT_ENTER) pointerInWindow = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) windowFocused = false;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) windowFocused = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        ++windowEventsTaken;
        break;
      case SDL_MOUSEWHEEL:
        if (event.wheel.y == 1) mouseEvents[eventCount] = MouseEvent{1, SDL_MOUSEWHEEL};
        if (event.wheel.y == -1) mouseEvents[eventCount] = MouseEvent{0, SDL_MOUSEWHEEL};
        ++eventCount;
        break;
      default:
        break;
    }
    // A held Return types one line break per event, whatever the event was.
    if (isKeyDown(keyboardState, scancode::kReturn)) typedText.emplace_back("\n");
  }
}

InputState* getInputState() {
  InputState*& instance = inputStateSingleton();
  if (instance == nullptr) instance = new InputState();
  return instance;
}

bool isKeyDown(const uint8_t* state, int scancode) {
  return state != nullptr && scancode >= 0 && scancode < SDL_NUM_SCANCODES && state[scancode] == 1;
}

void waitForSubmitRelease() {
  const uint32_t deadline = guiTicks() + 750;
  InputState* input = getInputState();
  while (guiTicks() < deadline && input->keyboardState != nullptr &&
         (isKeyDown(input->keyboardState, scancode::kLeftCtrl) ||
          isKeyDown(input->keyboardState, scancode::kRightCtrl)) &&
         isKeyDown(input->keyboardState, scancode::kReturn)) {
    guiDelay(1);
    input->update();
  }
}

void setKeyboardStateSourceForTests(std::function<const uint8_t*()> source) {
  keyboardStateSource() = std::move(source);
}

void resetInputStateForTests() {
  InputState* input = getInputState();
  input->eventCount = 0;
  input->mouseEvents.clear();
  input->eventsTaken = 0;
  input->windowEventsTaken = 0;
  input->typedText.clear();
  input->keyboardState = nullptr;
  input->mouseButtons = 0;
  input->mousePosition = Vector2D(0.0f, 0.0f);
  input->pointerInWindow = true;
  input->windowFocused = true;
}

}  // namespace qm
