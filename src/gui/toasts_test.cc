#include "gui/toasts.h"

#include <gtest/gtest.h>

#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

/// Rows [first, last] at column x that are darker than the white background.
std::pair<int, int> shadedRows(GuiHarness& gui, int x) {
  int first = -1, last = -1;
  for (int y = 0; y < gui.window().height; ++y) {
    if (gui.pixel(x, y).r < 255) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return {first, last};
}

TEST(ToastsTest, AToastLivesFifteenHundredMilliseconds) {
  GuiHarness gui;
  gui.loop().toasts.push_back({gui.now, "Saved!"});
  gui.advance(1499);
  drawToasts(&gui.window(), 10, 20);
  EXPECT_EQ(gui.loop().toasts.size(), 1u);
  gui.advance(1);
  drawToasts(&gui.window(), 10, 20);
  EXPECT_TRUE(gui.loop().toasts.empty());
}

TEST(ToastsTest, ExpiryWorksAcrossTheTickWrapAround) {
  GuiHarness gui;
  gui.now = 0xFFFFFF00u;
  gui.loop().toasts.push_back({gui.now, "wrap"});
  gui.advance(0xF0);  // just before the counter wraps
  drawToasts(&gui.window(), 10, 20);
  EXPECT_EQ(gui.loop().toasts.size(), 1u);
  gui.advance(1499 - 0xF0);  // wrapped
  drawToasts(&gui.window(), 10, 20);
  EXPECT_EQ(gui.loop().toasts.size(), 1u);
  gui.advance(1);
  drawToasts(&gui.window(), 10, 20);
  EXPECT_TRUE(gui.loop().toasts.empty());
}

TEST(ToastsTest, ToastsStackUpwardsFromTheBottomRightCorner) {
  GuiHarness gui(640, 480);
  gui.clear(255, 255, 255);
  gui.loop().toasts = {{gui.now - 100, "0123456789"}, {gui.now - 50, "abcdefghij"}, {gui.now, "klmnopqrst"}};
  drawToasts(&gui.window(), 10, 20);
  ASSERT_EQ(gui.loop().toasts.size(), 3u);
  // Ten bytes at cell width 10: 70 pixels, against the right edge.
  EXPECT_LT(gui.pixel(640 - 70, 430).r, 255);
  EXPECT_EQ(gui.pixel(640 - 71, 430).r, 255);
  // The oldest box starts at 10 + 480 - 3 * 22; the newest is cut by the edge.
  const auto rows = shadedRows(gui, 640 - 70);
  EXPECT_EQ(rows.first, 10 + 480 - 66);
  EXPECT_EQ(rows.second, 479);
  // Gaps of two pixels between the boxes.
  EXPECT_EQ(gui.pixel(640 - 70, 424 + 20).r, 255);
  EXPECT_EQ(gui.pixel(640 - 70, 424 + 21).r, 255);
  EXPECT_LT(gui.pixel(640 - 70, 424 + 22).r, 255);
}

TEST(ToastsTest, NoToastsDrawNothing) {
  GuiHarness gui;
  gui.clear(255, 255, 255);
  drawToasts(&gui.window(), 10, 20);
  EXPECT_FALSE(gui.anyPixelDiffers({0, 0, 640, 480}, {255, 255, 255, 255}));
}

}  // namespace
}  // namespace qm
