/*
 * Tests the canvas through a GuiHarness. Each frame pushes a pointer motion, updates the
 * MouseState, then updates the canvas, in the order the canvas needs. The tests cover brush
 * squares, repeated positions, Ctrl-gated painting, line joins within and between strokes, the
 * window border, a pointer whose position was never reported, re-entry with the button held, and
 * drawing every point in the current colour.
 */
#include "gui/free_hand_canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

// Copies the points into pairs so whole stroke lists can be compared with EXPECT_EQ.
std::vector<std::pair<int, int>> points(const FreeHandCanvas& canvas) {
  std::vector<std::pair<int, int>> list;
  for (const SDL_Point& p : canvas.strokePoints) list.emplace_back(p.x, p.y);
  return list;
}

class FreeHandCanvasTest : public testing::Test {
 protected:
  /// One frame with the pointer at (x, y).
  void frame(int x, int y) {
    gui.pushMotion(x, y);
    // The mouse state must take in the pushed events before the canvas reads its flags.
    gui.mouse()->update();
    canvas.update(&gui.window());
  }
  void pressLeft(int x, int y) {
    gui.pushButton(SDL_BUTTON_LEFT, true, x, y);
    frame(x, y);
  }

  GuiHarness gui{640, 480};
  FreeHandCanvas canvas{1, false, false};
};

TEST_F(FreeHandCanvasTest, BrushSquaresStartAtTheirTopLeftCorner) {
  const struct {
    int size;
    size_t count;
  } cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 4}, {3, 9}};
  for (const auto& c : cases) {
    FreeHandCanvas brush(c.size, false, false);
    brush.addBrushPoint(c.size, 10, 20);
    EXPECT_EQ(brush.strokePoints.size(), c.count) << c.size;
    EXPECT_EQ(points(brush).front(), std::make_pair(10, 20));
    // Painting the same square a second time must add nothing.
    brush.addBrushPoint(c.size, 10, 20);
    EXPECT_EQ(brush.strokePoints.size(), c.count) << "no pixel twice";
  }
  FreeHandCanvas brush(3, false, false);
  brush.addBrushPoint(3, 5, 5);
  EXPECT_EQ(points(brush).back(), std::make_pair(7, 7));
}

TEST_F(FreeHandCanvasTest, HoldingStillPaintsOnce) {
  // The press paints (100, 100); two more frames there add nothing, and one pixel to the right
  // adds one point.
  pressLeft(100, 100);
  frame(100, 100);
  frame(100, 100);
  EXPECT_EQ(points(canvas), (std::vector<std::pair<int, int>>{{100, 100}}));
  frame(101, 100);
  EXPECT_EQ(canvas.strokePoints.size(), 2u);
}

TEST_F(FreeHandCanvasTest, WithCtrlRequiredNothingIsPaintedWithoutCtrlButThePointerIsFollowed) {
  canvas = FreeHandCanvas(1, true, true);
  pressLeft(50, 50);
  // Ctrl is up, so nothing is painted, but lastPosition still follows the pointer to 60.
  frame(60, 50);
  EXPECT_TRUE(canvas.strokePoints.empty());
  EXPECT_FLOAT_EQ(canvas.lastPosition.getX(), 60);
  gui.setKey(SDL_SCANCODE_LCTRL, true);
  frame(62, 50);
  // The line reaches back only to the last position, not to an older point.
  EXPECT_EQ(points(canvas), (std::vector<std::pair<int, int>>{{62, 50}, {61, 50}, {60, 50}}));
}

TEST_F(FreeHandCanvasTest, LineModeJoinsTheCurrentPointBackToTheLastOne) {
  canvas = FreeHandCanvas(1, true, false);
  pressLeft(10, 10);
  frame(20, 14);
  // 11 squares from (20, 14) back to (10, 10); the last one was painted by
  // the press already.
  const auto painted = points(canvas);
  ASSERT_EQ(painted.size(), 11u);
  EXPECT_EQ(painted[0], std::make_pair(10, 10));
  EXPECT_EQ(painted[1], std::make_pair(20, 14));
  EXPECT_EQ(painted[5], std::make_pair(16, 12));
  EXPECT_EQ(painted[10], std::make_pair(11, 10));
}

TEST_F(FreeHandCanvasTest, ShiftAtTheStartOfAStrokeDrawsAStraightLineFromThePreviousStroke) {
  canvas = FreeHandCanvas(1, true, false);
  pressLeft(10, 10);
  gui.pushButton(SDL_BUTTON_LEFT, false, 10, 10);
  // With the button up, lastPosition stays at (10, 10), where the first stroke ended.
  frame(30, 10);  // moved without the button: nothing painted
  EXPECT_EQ(canvas.strokePoints.size(), 1u);
  gui.setKey(SDL_SCANCODE_LSHIFT, true);
  pressLeft(14, 10);
  // The new stroke's first frame has wasDrawing false, but Shift is down, so it joins back to (10,
  // 10). That gives 4 steps, and the end at (10, 10) is already painted.
  EXPECT_EQ(points(canvas), (std::vector<std::pair<int, int>>{{10, 10}, {14, 10}, {13, 10}, {12, 10}, {11, 10}}));
}

TEST_F(FreeHandCanvasTest, TheOutermostPixelsCountAsOutsideAndEndADrag) {
  const struct {
    int x, y;
    bool outside;
  } cases[] = {{0, 100, true}, {639, 100, true}, {100, 0, true}, {100, 479, true}, {1, 1, false}, {638, 478, false}};
  for (const auto& c : cases) {
    GuiHarness local;
    FreeHandCanvas probe(1, false, false);
    // Each case starts with a drag held at (100, 100), so moving outside must end it.
    local.pushMotion(100, 100);
    local.pushButton(SDL_BUTTON_LEFT, true, 100, 100);
    local.mouse()->update();
    probe.update(&local.window());
    local.pushMotion(c.x, c.y);
    local.mouse()->update();
    probe.update(&local.window());
    MouseState* mouse = local.mouse();
    EXPECT_EQ(mouse->leftWindow, c.outside) << c.x << "," << c.y;
    EXPECT_EQ(mouse->outsideWindow, c.outside);
    EXPECT_EQ(mouse->leftHeld, !c.outside);
    EXPECT_EQ(mouse->leftReleased, c.outside);
  }
}

TEST_F(FreeHandCanvasTest, APointerPositionTheWindowWasNeverToldIsNoLeave) {
  // The pointer rests where the window opened: no event has said where.
  gui.mouse()->update();
  canvas.update(&gui.window());
  MouseState* mouse = gui.mouse();
  EXPECT_FALSE(mouse->outsideWindow);
  EXPECT_FALSE(mouse->leftWindow);
  // Once an event reports x 0, the border counts as outside.
  frame(0, 200);  // told: on the border
  EXPECT_TRUE(mouse->outsideWindow);
}

TEST_F(FreeHandCanvasTest, ReenteringWithTheButtonDownResumesTheDrag) {
  MouseState* mouse = gui.mouse();
  mouse->verbose = true;
  testing::internal::CaptureStdout();
  pressLeft(100, 100);
  // Leaving with the button down releases it; the next frame at -30 keeps it released.
  frame(0, 100);
  EXPECT_TRUE(mouse->leftWindow);
  frame(-30, 100);  // still outside: still released
  EXPECT_TRUE(mouse->leftReleased);
  // Re-entering with the left button still down takes the drag up again.
  frame(50, 100);
  EXPECT_FALSE(mouse->leftWindow);
  EXPECT_TRUE(mouse->leftHeld);
  // This exit and re-entry happen with the button up, so the second re-entry message says up.
  gui.pushButton(SDL_BUTTON_LEFT, false, 50, 100);
  frame(0, 100);
  frame(60, 100);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Exited the window area...\n"
            "Reentered the window with the left mouse button down...\n"
            "Exited the window area...\n"
            "Reentered the window with the left mouse button up...\n");
  EXPECT_FALSE(mouse->leftHeld);
}

TEST_F(FreeHandCanvasTest, EveryPointIsDrawnInTheCurrentColour) {
  // A 2-pixel brush paints (100..101, 100..101) and (200..201, 150..151). In normal mode, the
  // point between at (150, 120) is never painted.
  canvas = FreeHandCanvas(2, false, false);
  pressLeft(100, 100);
  frame(200, 150);
  gui.clear(0, 0, 0);
  SDL_SetRenderDrawColor(gui.renderer(), 255, 0, 0, 255);
  gui.pushButton(SDL_BUTTON_LEFT, false, 200, 150);
  // The button is up, so this frame paints nothing; it only draws every earlier point again in red
  // over the cleared frame.
  frame(300, 150);
  EXPECT_EQ(gui.pixel(101, 101).r, 255);
  EXPECT_EQ(gui.pixel(201, 151).r, 255);
  EXPECT_EQ(gui.pixel(150, 120).r, 0);
}

}  // namespace
}  // namespace qm
