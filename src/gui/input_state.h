// The graphical mode's view of the keyboard and the mouse.
//
// The window's InputState (in its WindowLoop) drains SDL's event queue once
// per frame (InputState::update) and keeps what the frame brought: this
// frame's mouse button and wheel events, its key presses in the order they
// were made (each with the text it typed, see gui/key_press.h), the mouse
// position and buttons, and the keyboard-state array (for what is held:
// modifiers, the scanline keys, a capture chord).
// It is made without any SDL call. Main thread only; nothing here is locked.
//
// The keyboard-state array comes from the window's environment (SDL's, or a
// test's); the pointer is taken, as from SDL, at the next key event.
#pragma once

#include <SDL_scancode.h>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/key_press.h"
#include "gui/keyboard_layout.h"
#include "gui/vector2d.h"
#include "gui/window_environment.h"

struct SDL_Window;
union SDL_Event;

namespace qm {

/// One entry per scancode, as in SDL's keyboard state.
inline constexpr size_t kScancodeCount = SDL_NUM_SCANCODES;

/// True exactly when state is not null and its element at scancode is 1.
bool isKeyDown(const uint8_t* state, int scancode);

/// A mouse button event's place in its multiple click, as SDL counts it; an
/// event without a count (one a program pushed) is a single click.
uint8_t clickCount(const SDL_Event& event);

/// The keys of one frame for what acts while a key is held. A key pressed
/// and let go again between two frames (a quick tap, or a slow frame) is up
/// in SDL's key state by the time the frame looks; the frame's events still
/// report its press.
struct FrameKeys {
  /// SDL's key state (null until the first key event).
  const uint8_t* state = nullptr;
  /// Fresh key-down events (not repeats) of the frame.
  std::bitset<kScancodeCount> pressed;

  bool down(int scancode) const { return isKeyDown(state, scancode); }
  bool wasPressed(int scancode) const;
  bool downOrPressed(int scancode) const { return down(scancode) || wasPressed(scancode); }
};

/// One mouse event of the current frame. For wheel events button 1 means
/// rolled away from the user and 0 rolled towards the user.
struct MouseEvent {
  uint8_t button = 0;
  int32_t type = 0;  // SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP or SDL_MOUSEWHEEL
  /// A button event's place in its multiple click, as SDL counts it (1 for
  /// a single click, 2 for the second of a double one...).
  uint8_t clicks = 1;
};

class InputState {
 public:
  /// Empty state reading the keyboard of `environment`, which outlives it;
  /// makes no SDL call, so it may run before SDL is initialised.
  explicit InputState(const WindowEnvironment& environment) : environment_(&environment) {}
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  /// The per-frame event loop: empties this frame's mouse events and key
  /// presses, then takes every pending SDL event.
  void update();

  /// Takes only the pending key and text events, leaving the mouse and
  /// window events queued for the next update: a wait for keys to be let go
  /// between two screens loses no click.
  void updateKeys();

  /// The keys of this frame (a copy).
  FrameKeys frameKeys() const;
  /// The key is down, or was pressed in this frame's events.
  bool keyDownOrPressed(int scancode) const;

  /// The keyboard layout of the display `window` is on describes the presses
  /// from now on (KeyPress::letter, digit, cancelsAccent); null: none does.
  /// Given null again before the window and SDL's video go.
  void useKeyboardOf(SDL_Window* window);
  /// The display's keyboard layout changed (SDL_KEYMAPCHANGED, taken here or
  /// by a screen that takes its own events): it is read again.
  void keyboardChanged() { keyboardLayout.reload(); }
  /// The key that stands for `letter` ('a' to 'z') in shortcuts (see
  /// shortcutLetter); SDL_SCANCODE_UNKNOWN when none does.
  SDL_Scancode keyOfLetter(char letter) const;

  /// A new screen begins: the presses taken so far, the keys down now and the
  /// text still queued from them belong to the screen before. They are
  /// dropped, and a key held from before makes no press (its repeats type
  /// nothing) until it is let go and pressed again, so the key that ended
  /// one screen never acts on the next.
  void startNewScreen();

  /// The environment the keyboard state and the clock come from.
  const WindowEnvironment& environment() const { return *environment_; }

  /// Event numbers handed out this frame; a number may lack an entry (a
  /// wheel event that rolled more than one step).
  int32_t eventCount = 0;
  std::unordered_map<int, MouseEvent> mouseEvents;
  /// Events of any type the last update took: none means the frame brought
  /// nothing new (the frame pacing then lets an idle screen rest).
  int32_t eventsTaken = 0;
  /// Window, display and render events among them: the window may have lost
  /// what it showed (exposed, resized, a renderer reset) or the screen under
  /// it changed, so its next frame is drawn even when nothing it shows
  /// changed.
  int32_t windowEventsTaken = 0;
  /// The key presses of this frame (and of updateKeys since), in the order
  /// they were made. A screen's rules take them in that order; one that
  /// takes a press may erase it, so that nothing after acts on it twice.
  std::vector<KeyPress> keyPresses;
  /// SDL's keyboard state by scancode (1 = down); null until the first key
  /// event of the run.
  const uint8_t* keyboardState = nullptr;
  /// Bit 0 left, bit 1 middle, bit 2 right: set while that button is down.
  uint8_t mouseButtons = 0;
  /// Owned here; MouseState::position points at it.
  Vector2D mousePosition;
  /// What the window events last said: the pointer is over the window, and
  /// the window has the keyboard focus. Both true until an event says
  /// otherwise, so a pointer that leaves faster than a motion event reaches
  /// the border, or an Alt+Tab, is still seen.
  bool pointerInWindow = true;
  bool windowFocused = true;
  /// The window has been told where the pointer is (a motion event, or the
  /// system's answer to askPointerPosition). Until then mousePosition is
  /// not where the pointer is, and nothing takes it for a leave.
  bool pointerPositionKnown = false;
  /// The window manager asked the window to close (its close button, Alt+F4
  /// through it); the next question screen takes it as the quit shortcut.
  bool closeRequested = false;

 private:
  const WindowEnvironment* environment_;
  /// One event of any type.
  void take(const SDL_Event& event);

  /// Keys that were down when the current screen began and have not been
  /// let go since.
  std::bitset<kScancodeCount> keysFromBefore;
  /// This frame's fresh presses (see FrameKeys).
  std::bitset<kScancodeCount> keysPressed;
  /// The text events that arrive now belong to a key of the screen before.
  bool textFromBefore = false;
  /// The last event taken was the key-down of keyPresses.back(), whose text
  /// event comes next.
  bool textMayFollow = false;
  /// One text event: the text of the press before it, or of none.
  void takeText(const char* text);
  /// What the student's layout makes of the keys (see useKeyboardOf).
  KeyboardLayout keyboardLayout;
};

/// When the window has not been told where the pointer is, asks the system;
/// a pointer found strictly inside `window` becomes the known position.
/// Anywhere else (or where the system cannot tell) it stays unknown.
void askPointerPosition(InputState& input, SDL_Window* window);

/// Waits at most 750 ms, taking the key events and sleeping 1 ms a round,
/// while a Ctrl key and Return are both held (the immediate-submit chord). A
/// click made meanwhile stays queued for the screen that follows.
void waitForSubmitRelease(InputState& input);

}  // namespace qm
