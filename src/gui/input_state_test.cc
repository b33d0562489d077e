/*
 * Tests how InputState turns queued SDL events into per-frame state: key presses with their texts,
 * modifiers and repeat flags, numbered mouse events and button bits, the pointer and focus flags,
 * and the close request. Most tests build a GuiHarness, push events through it, call update() once
 * per frame and check the fields; the tests expect the per-frame lists to be empty again on the
 * next frame. Other tests cover the free helpers isKeyDown, askPointerPosition and
 * waitForSubmitRelease. The waitForSubmitRelease tests are driven by the harness's delay hook and
 * clock (onDelay, delayCount, now).
 */
#include "gui/input_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/mouse_state.h"
#include "gui/window_loop.h"
#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

TEST(InputStateTest, AWindowLoopIsMadeWithoutTouchingSdl) {
  // The test runner ran the start-up initialisers; nothing may have touched SDL.
  ASSERT_EQ(SDL_WasInit(0), 0u);
  // Constructing a WindowLoop must leave SDL uninitialised. The mouse is expected to point at the
  // input's own mousePosition, so both read one value.
  const WindowLoop loop;
  EXPECT_EQ(SDL_WasInit(0), 0u);
  EXPECT_EQ(loop.mouse.position, &loop.input.mousePosition);
  EXPECT_EQ(loop.input.keyboardState, nullptr);
  EXPECT_EQ(loop.input.mouseButtons, 0);
}

TEST(InputStateTest, IsKeyDownOnlyForAKnownArrayHoldingOne) {
  // Only the value 1 counts as down: keys[5] = 2 reads up. A null array, -1 and SDL_NUM_SCANCODES
  // itself also read up rather than indexing out of range.
  uint8_t keys[SDL_NUM_SCANCODES] = {};
  keys[4] = 1;
  keys[5] = 2;
  EXPECT_FALSE(isKeyDown(nullptr, 4));
  EXPECT_TRUE(isKeyDown(keys, 4));
  EXPECT_FALSE(isKeyDown(keys, 5));
  EXPECT_FALSE(isKeyDown(keys, 6));
  EXPECT_FALSE(isKeyDown(keys, -1));
  EXPECT_FALSE(isKeyDown(keys, SDL_NUM_SCANCODES));
}

TEST(InputStateTest, KeyboardStateIsUnknownUntilTheFirstKeyEvent) {
  GuiHarness gui;
  InputState* input = gui.input();
  // Cleared first so the test can show that a motion event alone leaves it null. Only the first
  // key event points it at the harness's key array.
  input->keyboardState = nullptr;
  gui.pushMotion(3, 4);
  input->update();
  EXPECT_EQ(input->keyboardState, nullptr);
  gui.press(4);
  input->update();
  EXPECT_EQ(input->keyboardState, gui.keys.data());
  EXPECT_TRUE(isKeyDown(input->keyboardState, 4));
}

// The texts of this frame's presses, in order.
std::vector<std::string> typedTexts(const InputState& input) {
  std::vector<std::string> texts;
  for (const KeyPress& press : input.keyPresses) texts.push_back(press.text);
  return texts;
}

TEST(InputStateTest, TextTypedWithCtrlOrAPlainAltIsNoTyping) {
  const struct {
    const char* what;
    int modifier;  // 0: none
    const char* text;  // what the key (the 2 of the number row) typed
    bool kept;
  } cases[] = {
      {"alone", 0, "2", true},
      {"left Shift", SDL_SCANCODE_LSHIFT, "@", true},
      {"right Shift", SDL_SCANCODE_RSHIFT, "\"", true},
      {"left Ctrl", SDL_SCANCODE_LCTRL, "2", false},
      {"right Ctrl", SDL_SCANCODE_RCTRL, "-", false},  // the keypad's minus types with Ctrl
      {"left Alt", SDL_SCANCODE_LALT, "2", false},
      {"right Alt as AltGr", SDL_SCANCODE_RALT, "@", true},
      {"right Alt as AltGr, a letter", SDL_SCANCODE_RALT, "\xc2\xb2", true},
      {"right Alt as a plain Alt", SDL_SCANCODE_RALT, "2", false},
  };
  // Each case gets a fresh harness so no modifier stays held into the next case.
  for (const auto& c : cases) {
    GuiHarness gui;
    InputState* input = gui.input();
    if (c.modifier != 0) gui.press(c.modifier);
    gui.type(SDL_SCANCODE_2, c.text);
    input->update();
    const std::vector<KeyPress>& presses = input->keyPresses;
    // With a modifier held the frame holds two presses, the modifier's and the 2's, so the checks
    // look at back().
    ASSERT_EQ(presses.size(), c.modifier != 0 ? 2u : 1u) << c.what;
    EXPECT_EQ(presses.back().scancode, SDL_SCANCODE_2) << c.what;
    EXPECT_EQ(presses.back().key, SDLK_2) << c.what;
    // Text that is not typing is emptied, but the press itself is kept. A right Alt typing the
    // key's own "2" counts as a plain Alt. "@", or the two-byte text, marks AltGr and is kept.
    EXPECT_EQ(presses.back().text, c.kept ? c.text : "") << c.what;
  }
}

TEST(InputStateTest, AFramesPressesComeInTheOrderMadeWithTheirTexts) {
  GuiHarness gui;
  InputState* input = gui.input();
  gui.type(SDL_SCANCODE_L, "L");
  gui.type(SDL_SCANCODE_1, "1");
  gui.tap(SDL_SCANCODE_RETURN);
  gui.pushText("\xc3\xa3");  // an input method's text, with no key of its own
  gui.tap(SDL_SCANCODE_BACKSPACE);
  input->update();
  // Return and Backspace appear with empty texts. The input method's text takes its own press at
  // index 3, between them, in arrival order.
  EXPECT_EQ(typedTexts(*input), (std::vector<std::string>{"L", "1", "", "\xc3\xa3", ""}));
  EXPECT_EQ(input->keyPresses[2].scancode, SDL_SCANCODE_RETURN);
  EXPECT_EQ(input->keyPresses[4].scancode, SDL_SCANCODE_BACKSPACE);
  input->update();  // the next frame brings nothing
  EXPECT_TRUE(input->keyPresses.empty());
}

TEST(InputStateTest, AHeldKeyMakesOnePressAndThenTheSystemsRepeats) {
  GuiHarness gui;
  InputState* input = gui.input();
  gui.press(SDL_SCANCODE_RETURN);
  // The motion events show that other events in the frame add no presses. One key-down gives one
  // press; holding it gives none until SDL sends a repeat.
  gui.pushMotion(1, 1);
  gui.pushMotion(2, 2);
  input->update();
  ASSERT_EQ(input->keyPresses.size(), 1u);
  EXPECT_FALSE(input->keyPresses[0].repeat);
  input->update();  // held, no event: no press
  EXPECT_TRUE(input->keyPresses.empty());
  gui.repeat(SDL_SCANCODE_RETURN);
  input->update();
  ASSERT_EQ(input->keyPresses.size(), 1u);
  EXPECT_TRUE(input->keyPresses[0].repeat);
}

TEST(InputStateTest, MouseEventsAreNumberedPerFrame) {
  GuiHarness gui;
  InputState* input = gui.input();
  gui.pushMotion(12, 34);
  gui.pushButton(SDL_BUTTON_LEFT, true, 12, 34);
  // Traced: the motion takes no number, the left press is 0, the wheel turns 1 to 3, button 4 is 4
  // and the right press is 5, so eventCount is 6. Number 1, the wheel turn of 3, gets no entry,
  // leaving 5 entries.
  gui.pushWheel(3);  // takes a number, leaves no entry
  gui.pushWheel(1);
  gui.pushWheel(-1);
  gui.pushButton(4, true, 0, 0);  // recorded, no bit
  gui.pushButton(SDL_BUTTON_RIGHT, true, 0, 0);
  input->update();
  EXPECT_FLOAT_EQ(input->mousePosition.getX(), 12);
  EXPECT_FLOAT_EQ(input->mousePosition.getY(), 34);
  EXPECT_EQ(input->eventCount, 6);
  ASSERT_EQ(input->mouseEvents.size(), 5u);
  EXPECT_EQ(input->mouseEvents.count(1), 0u);
  EXPECT_EQ(input->mouseEvents[0].type, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(input->mouseEvents[2].button, 1);
  EXPECT_EQ(input->mouseEvents[2].type, SDL_MOUSEWHEEL);
  EXPECT_EQ(input->mouseEvents[3].button, 0);
  EXPECT_EQ(input->mouseEvents[4].button, 4);
  // Bits are button minus one: left (1) is bit 0 and right (3) is bit 2, giving 0b101. Button 4
  // sets no bit.
  EXPECT_EQ(input->mouseButtons, 0b101);

  gui.pushButton(SDL_BUTTON_LEFT, false, 0, 0);
  input->update();
  // Numbering restarts each frame: the lone release is event 0, and left's bit clears while right
  // stays held.
  EXPECT_EQ(input->eventCount, 1);
  EXPECT_EQ(input->mouseButtons, 0b100);
  input->update();
  EXPECT_EQ(input->eventCount, 0);
  EXPECT_TRUE(input->mouseEvents.empty());
}

TEST(InputStateTest, WindowEventsTellWhetherThePointerAndTheFocusAreOnTheWindow) {
  GuiHarness gui;
  InputState* input = gui.input();
  EXPECT_TRUE(input->pointerInWindow);
  EXPECT_TRUE(input->windowFocused);
  const struct {
    SDL_WindowEventID event;
    bool pointerInWindow, windowFocused;
  } steps[] = {
      {SDL_WINDOWEVENT_LEAVE, false, true},
      {SDL_WINDOWEVENT_FOCUS_LOST, false, false},
      {SDL_WINDOWEVENT_ENTER, true, false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, true, true},
      {SDL_WINDOWEVENT_MOVED, true, true},
  };
  // LEAVE and ENTER change only pointerInWindow; FOCUS_LOST and FOCUS_GAINED change only
  // windowFocused. An unrelated event such as MOVED changes neither.
  for (const auto& step : steps) {
    gui.pushWindowEvent(step.event);
    input->update();
    EXPECT_EQ(input->pointerInWindow, step.pointerInWindow) << step.event;
    EXPECT_EQ(input->windowFocused, step.windowFocused) << step.event;
  }
  // The pointer is left out of this loop so that the fresh loop below shows the flags belong to
  // each loop and start true there.
  gui.pushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  input->update();
  EXPECT_FALSE(input->pointerInWindow);
  // A new window's loop starts with both.
  const WindowLoop fresh;
  EXPECT_TRUE(fresh.input.pointerInWindow);
  EXPECT_TRUE(fresh.input.windowFocused);
}

// A key-down event as SDL sends it, a repeat or a fresh press.
void pushKeyDown(int code, bool repeat) {
  // Only the type, state, scancode and repeat flag are set; the keycode, modifiers and the rest
  // stay zeroed.
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(code);
  event.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&event);
}

TEST(InputStateTest, AKeyOfTheScreenBeforeActsOnlyWhenPressedAgain) {
  constexpr int kX = SDL_SCANCODE_X;
  const struct {
    const char* what;
    int down;  // the key down as the new screen begins
    std::function<void(GuiHarness&)> events;
    std::vector<std::string> typed;  // the texts of the presses taken
  } cases[] = {
      // The key that ended the screen before, its text still queued.
      {"its queued text", kX, [](GuiHarness& gui) { gui.pushText("x"); }, {}},
      {"its repeats", kX,
       [](GuiHarness& gui) {
         pushKeyDown(kX, true);
         gui.pushText("x");
       },
       {}},
      {"the next key", kX,
       [](GuiHarness& gui) {
         gui.pushText("x");
         gui.press(SDL_SCANCODE_P);
         gui.pushText("p");
       },
       {"p"}},
      {"the same key pressed again", kX,
       [](GuiHarness& gui) {
         // Once released and pressed afresh, the key counts again, and so do its later text and
         // repeat, giving two presses.
         gui.release(kX);
         gui.press(kX);
         gui.pushText("x");
         pushKeyDown(kX, true);
         gui.pushText("x");
       },
       {"x", "x"}},
      {"Return held", SDL_SCANCODE_RETURN,
       [](GuiHarness& gui) {
         pushKeyDown(SDL_SCANCODE_RETURN, true);
         gui.pushMotion(5, 5);
       },
       {}},
      {"Return pressed again", SDL_SCANCODE_RETURN,
       [](GuiHarness& gui) {
         gui.release(SDL_SCANCODE_RETURN);
         gui.input()->update();  // the harness's key array is live
         gui.press(SDL_SCANCODE_RETURN);
       },
       {""}},
  };
  for (const auto& c : cases) {
    GuiHarness gui;
    InputState* input = gui.input();
    gui.press(c.down);
    input->update();
    // Each case holds `down` through one frame and then starts a new screen, which must empty the
    // frame's presses. The queued text and repeats of that held key are expected to be dropped
    // afterwards, while any other key counts.
    input->startNewScreen();
    EXPECT_TRUE(input->keyPresses.empty()) << c.what;
    c.events(gui);
    input->update();
    EXPECT_EQ(typedTexts(*input), c.typed) << c.what;
  }
}

TEST(InputStateTest, APressCountsInItsFrameEvenWhenTheKeyIsUpAgain) {
  GuiHarness gui;
  InputState* input = gui.input();
  gui.press(SDL_SCANCODE_LCTRL);
  // Return goes down and up before the frame looks. down() reads only the key array at frame time
  // and misses it, while downOrPressed() also counts the frame's presses.
  gui.tap(SDL_SCANCODE_RETURN);  // with Ctrl, and let go before the frame looks
  gui.release(SDL_SCANCODE_LCTRL);
  gui.tap(SDL_SCANCODE_2);  // alone
  input->update();
  FrameKeys keys = input->frameKeys();
  EXPECT_FALSE(keys.down(SDL_SCANCODE_RETURN));
  EXPECT_TRUE(keys.downOrPressed(SDL_SCANCODE_RETURN));
  EXPECT_TRUE(keys.downOrPressed(SDL_SCANCODE_2));
  EXPECT_FALSE(keys.downOrPressed(SDL_SCANCODE_3));
  EXPECT_TRUE(input->keyDownOrPressed(SDL_SCANCODE_2));
  // Each press with the modifiers it was made with.
  ASSERT_EQ(input->keyPresses.size(), 3u);
  // The presses are left Ctrl at 0, Return at 1 with Ctrl still held, and 2 at 2 after Ctrl's
  // release. Releases add no press, hence 3.
  EXPECT_TRUE(isReturnKey(input->keyPresses[1]));
  EXPECT_TRUE(withCtrl(input->keyPresses[1]));
  EXPECT_EQ(input->keyPresses[2].scancode, SDL_SCANCODE_2);
  EXPECT_FALSE(withCtrl(input->keyPresses[2]));
  // Presses last one frame only, so neither key reads pressed once the next update runs.
  input->update();  // the next frame
  EXPECT_FALSE(input->keyDownOrPressed(SDL_SCANCODE_RETURN));
  EXPECT_FALSE(input->keyDownOrPressed(SDL_SCANCODE_2));
}

TEST(InputStateTest, TakingOnlyTheKeysLeavesTheMouseEventsQueued) {
  GuiHarness gui;
  InputState* input = gui.input();
  gui.pushMotion(40, 50);
  gui.pushButton(SDL_BUTTON_LEFT, true, 40, 50);
  gui.type(SDL_SCANCODE_A, "a");
  gui.pushButton(SDL_BUTTON_LEFT, false, 40, 50);
  // updateKeys is expected to take only keyboard events: eventCount stays 0, and the motion, press
  // and release stay queued. The MouseState update below therefore sees left go down and up at x
  // 40 in one pass.
  input->updateKeys();
  EXPECT_EQ(typedTexts(*input), (std::vector<std::string>{"a"}));
  EXPECT_EQ(input->eventCount, 0);
  MouseState* mouse = gui.mouse();
  mouse->update();
  EXPECT_TRUE(mouse->leftPressed);
  EXPECT_TRUE(mouse->leftReleased);
  EXPECT_FLOAT_EQ(mouse->position->getX(), 40);
}

TEST(InputStateTest, ThePointerPositionIsUnknownUntilTheWindowIsToldIt) {
  GuiHarness gui;
  InputState* input = gui.input();
  input->update();
  EXPECT_FALSE(input->pointerPositionKnown);
  // This driver cannot ask the system: its answer is the untold position.
  askPointerPosition(*gui.input(), gui.window().window);
  EXPECT_FALSE(input->pointerPositionKnown);
  // Any motion, even to 0,0, marks the position known; the flag is kept apart from the
  // coordinates.
  gui.pushMotion(0, 0);
  input->update();
  EXPECT_TRUE(input->pointerPositionKnown);
  // A new window's loop does not know it.
  EXPECT_FALSE(WindowLoop().input.pointerPositionKnown);
}

TEST(InputStateTest, TheWindowManagersCloseRequestIsKeptForAScreenToTake) {
  for (const bool lastWindow : {false, true}) {
    GuiHarness gui;
    InputState* input = gui.input();
    if (lastWindow)
      gui.pushQuit();
    else
      gui.pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The second update has nothing queued and must not clear the flag, so a screen that looks
    // later still finds the request.
    input->update();
    input->update();
    EXPECT_TRUE(input->closeRequested) << lastWindow;
  }
}

TEST(InputStateTest, WaitForSubmitReleaseReturnsAtOnceWithoutTheChord) {
  const struct {
    bool ctrl, ret;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  // The cases never hold both keys. With Ctrl or Return missing, the wait must return before a
  // single delay.
  for (const auto& c : cases) {
    GuiHarness gui;
    gui.setKey(SDL_SCANCODE_LCTRL, c.ctrl);
    gui.setKey(SDL_SCANCODE_RETURN, c.ret);
    waitForSubmitRelease(*gui.input());
    EXPECT_EQ(gui.delayCount, 0);
  }
}

TEST(InputStateTest, WaitForSubmitReleaseWaitsAtMost750Ms) {
  GuiHarness gui;
  gui.setKey(SDL_SCANCODE_RCTRL, true);
  gui.setKey(SDL_SCANCODE_RETURN, true);
  // Right Ctrl counts as Ctrl. With the chord never released, the clock advances exactly 750 ms
  // before the wait gives up.
  const uint32_t start = gui.now;
  waitForSubmitRelease(*gui.input());
  EXPECT_EQ(gui.now - start, 750u);
}

TEST(InputStateTest, WaitForSubmitReleaseKeepsAClickForTheScreenAfter) {
  GuiHarness gui;
  gui.press(SDL_SCANCODE_LCTRL);
  gui.press(SDL_SCANCODE_RETURN);
  gui.input()->update();
  // The click arrives at the 10th delay and Return is let go at the 20th. The wait ends there, yet
  // the mouse events stay queued for the next screen's MouseState.
  gui.onDelay = [&](int count) {
    if (count == 10) {
      gui.pushMotion(60, 70);
      gui.pushButton(SDL_BUTTON_LEFT, true, 60, 70);
      gui.pushButton(SDL_BUTTON_LEFT, false, 60, 70);
    }
    if (count == 20) gui.release(SDL_SCANCODE_RETURN);
  };
  waitForSubmitRelease(*gui.input());
  EXPECT_EQ(gui.delayCount, 20);
  MouseState* mouse = gui.mouse();
  mouse->update();
  EXPECT_TRUE(mouse->leftReleased);
  EXPECT_FLOAT_EQ(mouse->position->getX(), 60);
  EXPECT_FLOAT_EQ(mouse->position->getY(), 70);
}

TEST(InputStateTest, WaitForSubmitReleaseEndsWhenTheChordIsReleased) {
  GuiHarness gui;
  gui.setKey(SDL_SCANCODE_LCTRL, true);
  gui.setKey(SDL_SCANCODE_RETURN, true);
  gui.onDelay = [&](int count) {
    if (count == 100) gui.release(SDL_SCANCODE_RETURN);
  };
  const uint32_t start = gui.now;
  waitForSubmitRelease(*gui.input());
  // The release comes at the 100th delay and 100 ms have passed, so each delay advances this
  // harness's clock by 1 ms.
  EXPECT_EQ(gui.now - start, 100u);
}

}  // namespace
}  // namespace qm
