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
  return isKeyDown(state, SDL_SCANCODE_LCTRL) || isKeyDown(state, SDL_SCANCODE_RCTRL) ||
         isKeyDown(state, SDL_SCANCODE_LALT) || isKeyDown(state, SDL_SCANCODE_RALT);
}

bool bitAt(const std::bitset<kScancodeCount>& keys, int scancode) {
  return scancode >= 0 && scancode < static_cast<int>(kScancodeCount) && keys.test(static_cast<size_t>(scancode));
}

size_t scancodeIndex(SDL_Scancode code) {
  const int key = static_cast<int>(code);
  return key >= 0 && key < SDL_NUM_SCANCODES ? static_cast<size_t>(key) : 0;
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
  keysPressed.reset();
  keysPressedWithCtrl.reset();
  keysPressedWithModifier.reset();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    ++eventsTaken;
    take(event);
  }
}

void InputState::updateKeys() {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) > 0) take(event);
}

void InputState::take(const SDL_Event& event) {
  bool returnEvent = false;
  switch (event.type) {
    case SDL_KEYDOWN: {
      keyboardState = currentKeyboardState();
      // The text event of a key follows its key-down event: a fresh press
      // types, the repeat of a key held from the screen before does not.
      const size_t key = scancodeIndex(event.key.keysym.scancode);
      returnEvent = key == SDL_SCANCODE_RETURN;
      if (event.key.repeat == 0) {
        keysFromBefore.reset(key);
        textFromBefore = false;
        // The press counts in this frame even when the key is up again by
        // the time the frame looks at the keys.
        keysPressed.set(key);
        if ((event.key.keysym.mod & KMOD_CTRL) != 0) keysPressedWithCtrl.set(key);
        if ((event.key.keysym.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) != 0) keysPressedWithModifier.set(key);
      } else {
        textFromBefore = keysFromBefore.test(key);
      }
      break;
    }
    case SDL_KEYUP:
      keyboardState = currentKeyboardState();
      keysFromBefore.reset(scancodeIndex(event.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      // With Ctrl or Alt held the text is a shortcut, not typing.
      if (!textFromBefore && !textSuppressingModifierDown(keyboardState)) typedText.emplace_back(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      mousePosition.setX(static_cast<float>(event.motion.x));
      mousePosition.setY(static_cast<float>(event.motion.y));
      pointerPositionKnown = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      mouseButtons |= buttonBit(event.button.button);
      mouseEvents[eventCount++] = MouseEvent{event.button.button, SDL_MOUSEBUTTONDOWN, clickCount(event)};
      break;
    case SDL_MOUSEBUTTONUP:
      mouseButtons &= static_cast<uint8_t>(~buttonBit(event.button.button));
      mouseEvents[eventCount++] = MouseEvent{event.button.button, SDL_MOUSEBUTTONUP, clickCount(event)};
      break;
    case SDL_WINDOWEVENT:
      ++windowEventsTaken;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointerInWindow = false;
      if (event.window.event == SDL_WINDOWEVENT_ENTER) pointerInWindow = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) windowFocused = false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) windowFocused = true;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
      break;
    case SDL_QUIT:
      // Only the window manager sends it (the program keeps its own signal
      // handling): the last window was asked to close.
      closeRequested = true;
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
  // A held Return types one line break per event, whatever the event was;
  // its own key-down event types one even when the key is already up again.
  if ((returnEvent || isKeyDown(keyboardState, SDL_SCANCODE_RETURN)) && !keysFromBefore.test(SDL_SCANCODE_RETURN))
    typedText.emplace_back("\n");
}

FrameKeys InputState::frameKeys() const {
  FrameKeys keys;
  keys.state = keyboardState;
  keys.pressed = keysPressed;
  keys.pressedWithCtrl = keysPressedWithCtrl;
  keys.pressedWithModifier = keysPressedWithModifier;
  keys.heldFromBefore = keysFromBefore;
  return keys;
}

bool InputState::keyDownOrPressed(int scancode) const {
  return isKeyDown(keyboardState, scancode) || bitAt(keysPressed, scancode);
}

void InputState::startNewScreen() {
  static_assert(kScancodeCount == SDL_NUM_SCANCODES);
  typedText.clear();
  keysFromBefore.reset();
  keysPressed.reset();
  keysPressedWithCtrl.reset();
  keysPressedWithModifier.reset();
  const uint8_t* keys = currentKeyboardState();
  if (keys != nullptr) {
    for (size_t key = 0; key < kScancodeCount; ++key)
      if (keys[key] == 1) keysFromBefore.set(key);
  }
  // Until a key is pressed on the new screen, text still queued is the
  // text of a key that ended the screen before.
  textFromBefore = true;
}

InputState* getInputState() {
  InputState*& instance = inputStateSingleton();
  if (instance == nullptr) instance = new InputState();
  return instance;
}

uint8_t clickCount(const SDL_Event& event) { return event.button.clicks == 0 ? 1 : event.button.clicks; }

bool isKeyDown(const uint8_t* state, int scancode) {
  return state != nullptr && scancode >= 0 && scancode < SDL_NUM_SCANCODES && state[scancode] == 1;
}

bool FrameKeys::wasPressed(int scancode) const { return bitAt(pressed, scancode); }

bool FrameKeys::acts(int scancode) const {
  return downOrPressed(scancode) && !bitAt(heldFromBefore, scancode);
}

void askPointerPosition(SDL_Window* window) {
  InputState* input = getInputState();
  if (input->pointerPositionKnown || window == nullptr) return;
  int globalX = 0, globalY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(window, &windowX, &windowY);
  SDL_GetWindowSize(window, &width, &height);
  const int x = globalX - windowX;
  const int y = globalY - windowY;
  // Strictly inside: a video driver that cannot ask the system answers with
  // the untold position, which lies on the border or outside.
  if (x <= 0 || y <= 0 || x >= width - 1 || y >= height - 1) return;
  input->mousePosition.setX(static_cast<float>(x));
  input->mousePosition.setY(static_cast<float>(y));
  input->pointerPositionKnown = true;
}

void waitForSubmitRelease() {
  const uint32_t deadline = guiTicks() + 750;
  InputState* input = getInputState();
  while (guiTicks() < deadline && input->keyboardState != nullptr &&
         (isKeyDown(input->keyboardState, SDL_SCANCODE_LCTRL) ||
          isKeyDown(input->keyboardState, SDL_SCANCODE_RCTRL)) &&
         isKeyDown(input->keyboardState, SDL_SCANCODE_RETURN)) {
    guiDelay(1);
    input->updateKeys();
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
  input->pointerPositionKnown = false;
  input->closeRequested = false;
  input->keysFromBefore.reset();
  input->keysPressed.reset();
  input->keysPressedWithCtrl.reset();
  input->keysPressedWithModifier.reset();
  input->textFromBefore = false;
}

}  // namespace qm
