/*
 * Checks MouseState::update against button, wheel and motion events pushed through GuiHarness. It
 * reads the flags over successive updates to see which last a single frame and which stay set
 * until the opposite event.
 */
#include "gui/mouse_state.h"

#include <gtest/gtest.h>

#include "gui/input_state.h"
#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

TEST(MouseStateTest, EachButtonEventSetsItsFlagsAndStatus) {
  const struct {
    uint8_t button;
    bool down;
    const char* status;
    // A pointer to the one flag each case expects to be set, read back as mouse->*flag.
    bool MouseState::*flag;
  } cases[] = {
      {1, true, "Left Button Down...", &MouseState::leftPressed},
      {2, true, "Middle Button Down...", &MouseState::middlePressed},
      {3, true, "Right Button Down...", &MouseState::rightPressed},
      {1, false, "Left Button Up...", &MouseState::leftReleased},
      {2, false, "Middle Button Up...", &MouseState::middleReleased},
      {3, false, "Right Button Up...", &MouseState::rightReleased},
  };
  for (const auto& c : cases) {
    GuiHarness gui;
    MouseState* mouse = gui.mouse();
    gui.pushButton(c.button, c.down, 5, 5);
    mouse->update();
    EXPECT_EQ(mouse->status, c.status);
    EXPECT_TRUE(mouse->*c.flag) << c.status;
    mouse->update();
    EXPECT_FALSE(mouse->*c.flag) << "pressed and released last one frame: " << c.status;
  }
}

TEST(MouseStateTest, HeldFlagsLastFromDownToUp) {
  GuiHarness gui;
  MouseState* mouse = gui.mouse();
  gui.pushButton(SDL_BUTTON_RIGHT, true, 0, 0);
  mouse->update();
  // The second update has no events: the press is over, but the button is still held.
  mouse->update();
  EXPECT_TRUE(mouse->rightHeld);
  EXPECT_FALSE(mouse->rightPressed);
  gui.pushButton(SDL_BUTTON_RIGHT, false, 0, 0);
  mouse->update();
  EXPECT_FALSE(mouse->rightHeld);
  EXPECT_TRUE(mouse->rightReleased);
}

TEST(MouseStateTest, DownAndUpInOneFrameEndsPressedReleasedAndNotHeld) {
  GuiHarness gui;
  MouseState* mouse = gui.mouse();
  gui.pushButton(SDL_BUTTON_LEFT, true, 0, 0);
  gui.pushButton(SDL_BUTTON_LEFT, false, 0, 0);
  mouse->update();
  EXPECT_TRUE(mouse->leftPressed);
  EXPECT_TRUE(mouse->leftReleased);
  EXPECT_FALSE(mouse->leftHeld);
  // The up event comes last in the frame, so its text is the status.
  EXPECT_EQ(mouse->status, "Left Button Up...");
}

TEST(MouseStateTest, WheelStatusesAndTheUnnumberedWheelEvent) {
  GuiHarness gui;
  MouseState* mouse = gui.mouse();
  gui.pushWheel(1);
  mouse->update();
  EXPECT_EQ(mouse->status, "Wheel EventYou rolled away yourself!");
  gui.pushWheel(-1);
  mouse->update();
  EXPECT_EQ(mouse->status, "Wheel EventYou rolled towards yourself!");
  // A wheel value of 3 still counts as one event of the frame but sets neither status, so the
  // previous status stays.
  gui.pushWheel(3);
  mouse->update();
  EXPECT_EQ(gui.input()->eventCount, 1);
  EXPECT_EQ(mouse->status, "Wheel EventYou rolled towards yourself!");
}

TEST(MouseStateTest, AFrameWithoutEventsChangesOnlyTheOneFrameFlags) {
  GuiHarness gui;
  MouseState* mouse = gui.mouse();
  gui.pushButton(SDL_BUTTON_MIDDLE, true, 0, 0);
  mouse->update();
  // The held flag and the status survive an empty frame; only the pressed and released flags
  // clear.
  mouse->update();
  EXPECT_EQ(gui.input()->eventCount, 0);
  EXPECT_TRUE(gui.input()->mouseEvents.empty());
  EXPECT_TRUE(mouse->middleHeld);
  EXPECT_FALSE(mouse->leftPressed || mouse->middlePressed || mouse->rightPressed);
  EXPECT_FALSE(mouse->leftReleased || mouse->middleReleased || mouse->rightReleased);
  EXPECT_EQ(mouse->status, "Middle Button Down...");
}

TEST(MouseStateTest, PositionFollowsTheMotionEvents) {
  GuiHarness gui;
  MouseState* mouse = gui.mouse();
  gui.pushMotion(-5, 700);  // outside the window, taken as reported
  mouse->update();
  // position points into the InputState, so it shows the motion after update.
  EXPECT_FLOAT_EQ(mouse->position->getX(), -5);
  EXPECT_FLOAT_EQ(mouse->position->getY(), 700);
}

}  // namespace
}  // namespace qm
