#include "gui/input_state.h"

#include <SDL.h>

#include <tuple>
#include <utility>

namespace qm {

namespace {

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
  keyPresses.clear();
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
  const bool textMayFollowBefore = std::exchange(textMayFollow, false);
  switch (event.type) {
    case SDL_KEYDOWN: {
      keyboardState = environment_->keyboardState();
      const size_t key = scancodeIndex(event.key.keysym.scancode);
      if (event.key.repeat == 0) {
        keysFromBefore.reset(key);
        textFromBefore = false;
        // The press counts in this frame even when the key is up again by
        // the time the frame looks at the keys.
        keysPressed.set(key);
      } else if (keysFromBefore.test(key)) {
        // The repeat of a key held from the screen before: no press, and
        // its text is not typed here.
        textFromBefore = true;
        break;
      }
      KeyPress press;
      press.scancode = event.key.keysym.scancode;
      press.key = event.key.keysym.sym;
      press.modifiers = event.key.keysym.mod;
      press.repeat = event.key.repeat != 0;
      if (keyboardLayout.known()) {
        press.letter = keyboardLayout.letterOf(press.scancode);
        std::tie(press.plain, press.shifted) = keyboardLayout.charactersOf(press.scancode);
        press.cancelsAccent = keyboardLayout.takePress(press.scancode, press.modifiers);
      }
      keyPresses.push_back(std::move(press));
      // The key's text event, when it types one, comes right after it.
      textMayFollow = true;
      break;
    }
    case SDL_KEYUP:
      keyboardState = environment_->keyboardState();
      keysFromBefore.reset(scancodeIndex(event.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      textMayFollow = textMayFollowBefore;
      keyboardLayout.takeText();
      takeText(event.text.text);
      break;
    case SDL_KEYMAPCHANGED:
      keyboardChanged();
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
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        windowFocused = false;
        keyboardLayout.forgetPending();
      }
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
    case SDL_DISPLAYEVENT:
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
}

void InputState::takeText(const char* text) {
  if (textMayFollow && !keyPresses.empty()) {
    KeyPress& press = keyPresses.back();
    if (isTypedText(text, press.key, press.modifiers)) press.text += text;
    return;
  }
  // A text without its key-down: one that an input method sends as a whole,
  // or one still queued from a key of the screen before.
  const auto modifiers = static_cast<uint16_t>(SDL_GetModState());
  if (textFromBefore || !isTypedText(text, SDLK_UNKNOWN, modifiers)) return;
  KeyPress press;
  press.modifiers = modifiers;
  press.text = text;
  keyPresses.push_back(std::move(press));
}

FrameKeys InputState::frameKeys() const {
  FrameKeys keys;
  keys.state = keyboardState;
  keys.pressed = keysPressed;
  return keys;
}

bool InputState::keyDownOrPressed(int scancode) const {
  return isKeyDown(keyboardState, scancode) || bitAt(keysPressed, scancode);
}

void InputState::startNewScreen() {
  static_assert(kScancodeCount == SDL_NUM_SCANCODES);
  keyPresses.clear();
  textMayFollow = false;
  keysFromBefore.reset();
  keysPressed.reset();
  const uint8_t* keys = environment_->keyboardState();
  if (keys != nullptr) {
    for (size_t key = 0; key < kScancodeCount; ++key)
      if (keys[key] == 1) keysFromBefore.set(key);
  }
  // Until a key is pressed on the new screen, text still queued is the
  // text of a key that ended the screen before.
  textFromBefore = true;
}

void InputState::useKeyboardOf(SDL_Window* window) { keyboardLayout = KeyboardLayout(window); }

SDL_Scancode InputState::keyOfLetter(char letter) const {
  if (keyboardLayout.known()) return keyboardLayout.keyOfLetter(letter);
  const SDL_Scancode named = SDL_GetScancodeFromKey(static_cast<SDL_Keycode>(letter));
  if (named != SDL_SCANCODE_UNKNOWN || letter < 'a' || letter > 'z') return named;
  return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'a'));
}

uint8_t clickCount(const SDL_Event& event) { return event.button.clicks == 0 ? 1 : event.button.clicks; }

bool isKeyDown(const uint8_t* state, int scancode) {
  return state != nullptr && scancode >= 0 && scancode < SDL_NUM_SCANCODES && state[scancode] == 1;
}

bool FrameKeys::wasPressed(int scancode) const { return bitAt(pressed, scancode); }

void askPointerPosition(InputState& input, SDL_Window* window) {
  if (input.pointerPositionKnown || window == nullptr) return;
  int globalX = 0, globalY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
  SDL_GetGlobalMouseState(&globalX, &globalY);
  SDL_GetWindowPosition(window, &windowX, &windowY);
  SDL_GetWindowSize(window, &width, &height);
  const int x = globalX - windowX;
  const int y = globalY - windowY;
  // Strictly inside: a video driver that cannot ask the system answers with
  // the untold position, which lies on the border or outside.
  if (x <= 0 || y <= 0 || x >= width - 1 || y >= height - 1) return;
  input.mousePosition.setX(static_cast<float>(x));
  input.mousePosition.setY(static_cast<float>(y));
  input.pointerPositionKnown = true;
}

void waitForSubmitRelease(InputState& input) {
  const WindowEnvironment& environment = input.environment();
  const uint32_t deadline = environment.ticks() + 750;
  while (environment.ticks() < deadline && input.keyboardState != nullptr &&
         (isKeyDown(input.keyboardState, SDL_SCANCODE_LCTRL) ||
          isKeyDown(input.keyboardState, SDL_SCANCODE_RCTRL)) &&
         isKeyDown(input.keyboardState, SDL_SCANCODE_RETURN)) {
    environment.delay(1);
    input.updateKeys();
  }
}

}  // namespace qm
