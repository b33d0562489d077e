/*
 * Checks the option helpers on labels made through GuiHarness: toggles under each limit, the edges
 * of a box, the fill of flagged boxes and the visible range of a scrolled list.
 */
#include "gui/option_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/gui_harness.h"

namespace qm {
namespace {

using qmtest::GuiHarness;

// Boxes of 100 by 20 at x 10, set 30 pixels apart from y 10, so label i covers y 10 + 30 i to 29 +
// 30 i.
std::vector<FontHolder> optionLabels(GuiHarness& gui, int count) {
  std::vector<FontHolder> labels;
  for (int i = 0; i < count; ++i) {
    labels.emplace_back(gui.renderer(), SDL_Rect{10, 10 + i * 30, 100, 20}, LabelFont{"Play-Regular.ttf", 12},
                        LabelColours{0xffffffff, 0, 0}, 0);
  }
  return labels;
}

TEST(OptionSelectionTest, ClicksToggleWithinTheLimit) {
  const struct {
    const char* what;
    std::vector<bool> flags;
    int clicked;  // option under the pointer
    bool move;
    int limit;
    std::vector<bool> after;
  } cases[] = {
      {"select", {false, false, false}, 1, false, 2, {false, true, false}},
      {"clear a selected one", {true, true, false}, 0, false, 2, {false, true, false}},
      {"limit reached", {true, true, false}, 2, false, 2, {true, true, false}},
      {"selection moves", {true, false, false}, 2, true, 1, {false, false, true}},
      {"selection stays", {true, false, false}, 2, false, 1, {true, false, false}},
      {"no limit", {true, true, false}, 2, false, -1, {true, true, true}},
      {"limit 0", {false, false, false}, 0, true, 0, {false, false, false}},
  };
  for (const auto& c : cases) {
    GuiHarness gui;
    const auto labels = optionLabels(gui, 3);
    std::vector<bool> flags = c.flags;
    // y 15 + 30 * clicked lies five pixels into the clicked label's box.
    toggleOptionUnderMouse(Vector2D(50, static_cast<float>(15 + c.clicked * 30)), labels, flags, c.move, c.limit);
    EXPECT_EQ(flags, c.after) << c.what;
  }
}

TEST(OptionSelectionTest, TheBoxEdgesCountAndTheBorderJustOutsideDoesNot) {
  GuiHarness gui;
  const auto labels = optionLabels(gui, 1);  // box (10, 10, 100, 20)
  const struct {
    float x, y;
    bool selects;
  } cases[] = {{10, 10, true}, {109, 29, true}, {110, 15, false}, {50, 30, false}, {9.5f, 15, false}};
  for (const auto& c : cases) {
    std::vector<bool> flags = {false};
    toggleOptionUnderMouse(Vector2D(c.x, c.y), labels, flags, false, -1);
    EXPECT_EQ(flags[0], c.selects) << c.x << "," << c.y;
  }
}

TEST(OptionSelectionTest, FlaggedBoxesAreFilledAndExtraFlagsIgnored) {
  GuiHarness gui;
  gui.clear(0, 0, 0);
  const auto labels = optionLabels(gui, 2);
  fillFlaggedCells(&gui.window(), labels, {false, true, true, true}, Rgba{0, 0, 255, 255});
  // The first flag is clear, so its box keeps the black it was cleared to.
  EXPECT_EQ(gui.pixel(50, 15).b, 0);
  EXPECT_EQ(gui.pixel(50, 45).b, 255);
  EXPECT_EQ(gui.pixel(50, 75).b, 0);  // a third flag without a label
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(gui.renderer(), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
}

TEST(OptionSelectionTest, VisibleRangeFollowsTheCurrentItem) {
  // With these heights, the offset is the sum of the items above first: first 3 gives 10 + 20 + 30
  // = 60, and first 4 gives 100.
  const std::vector<int> heights = {10, 20, 30, 40, 50, 60, 70};
  const struct {
    int current, first, visible;
    int firstAfter, lastAfter, offset;
  } cases[] = {
      {5, 0, 3, 3, 5, 60},  // ends at the current item
      {1, -1, 3, 0, 2, 0},  // a negative first starts at 0
      {1, 0, 3, 0, 2, 0},
      {2, 0, 3, 0, 2, 0},  // current index at the window's last place
      {0, 5, 3, 4, 6, 100},  // too few items after first: the window grows back
  };
  for (const auto& c : cases) {
    // last starts at -9, a value the function overwrites in every case.
    int first = c.first, last = -9, offset = 0;
    // For current 0 and first 5, last grows from 2 to the last item, 6, and first then drops to 4
    // so that three items show.
    computeVisibleRange(c.current, heights, first, last, offset, c.visible);
    EXPECT_EQ(first, c.firstAfter) << c.current << "/" << c.first;
    EXPECT_EQ(last, c.lastAfter) << c.current << "/" << c.first;
    EXPECT_EQ(offset, c.offset) << c.current << "/" << c.first;
  }
}

}  // namespace
}  // namespace qm
