#include "gui/line_scroll.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace qm {
namespace {

TEST(LineScrollTest, TheFirstLineStaysWhereTheAreaIsFull) {
  const struct {
    int firstLine, by, textLines, visibleLines, expected;
  } cases[] = {
      {0, 3, 100, 30, 3},   {0, -3, 100, 30, 0},   {60, 29, 100, 30, 70}, {70, 3, 100, 30, 70},
      {70, -29, 100, 30, 41}, {5, 0, 100, 30, 5},  {50, 0, 60, 30, 30},  // the window grew
      {0, 3, 30, 30, 0},    {0, 3, 10, 30, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scrolledFirstLine(c.firstLine, c.by, c.textLines, c.visibleLines), c.expected)
        << c.firstLine << " by " << c.by << " of " << c.textLines << " showing " << c.visibleLines;
}

TEST(LineScrollTest, APageKeepsOneLineOfThePageBefore) {
  EXPECT_EQ(pageScrollLines(32), 31);
  EXPECT_EQ(pageScrollLines(2), 1);
  EXPECT_EQ(pageScrollLines(1), 1);
}

TEST(LineScrollTest, TheWheelMovesThreeLinesANotchAndIgnoresButtons) {
  const std::unordered_map<int, MouseEvent> events = {
      {0, MouseEvent{0, SDL_MOUSEWHEEL}},
      {1, MouseEvent{0, SDL_MOUSEWHEEL}},
      {2, MouseEvent{1, SDL_MOUSEBUTTONDOWN}},
      // 3: a wheel step of more than one notch, kept without an entry
      {4, MouseEvent{1, SDL_MOUSEWHEEL}},
  };
  EXPECT_EQ(wheelScrollLines(events, 5), 3);      // two towards the student, one away
  EXPECT_EQ(wheelScrollLines(events, 1), 3);      // only this frame's numbers count
  EXPECT_EQ(wheelScrollLines({{0, MouseEvent{1, SDL_MOUSEWHEEL}}}, 1), -3);
  EXPECT_EQ(wheelScrollLines({}, 0), 0);
}

TEST(LineScrollTest, APageKeyMovesOnceAPressAndRepeatsWhileHeld) {
  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
  FrameKeys frame;
  frame.state = keys.data();
  uint32_t last = 0;
  EXPECT_EQ(pageKeyStep(frame, 10000, last), 0);
  keys[SDL_SCANCODE_PAGEDOWN] = 1;
  EXPECT_EQ(pageKeyStep(frame, 10000, last), 1);
  EXPECT_EQ(pageKeyStep(frame, 10100, last), 0);  // the same press
  EXPECT_EQ(pageKeyStep(frame, 10250, last), 0);
  EXPECT_EQ(pageKeyStep(frame, 10251, last), 1);  // held: one more page
  keys[SDL_SCANCODE_PAGEDOWN] = 0;
  keys[SDL_SCANCODE_PAGEUP] = 1;
  EXPECT_EQ(pageKeyStep(frame, 11000, last), -1);
  keys[SDL_SCANCODE_PAGEUP] = 0;
  frame.pressed.set(SDL_SCANCODE_PAGEDOWN);  // pressed and let go before the frame looked
  EXPECT_EQ(pageKeyStep(frame, 12000, last), 1);
  EXPECT_EQ(pageKeyStep(FrameKeys{}, 20000, last), 0);  // no keyboard state yet
}

TEST(LineScrollTest, TheLinesShownAreCutAtLineBreaks) {
  const std::string wrapped = "one \ntwo \nthree \nfour ";
  const struct {
    int first, count;
    const char* expected;
  } cases[] = {
      {0, 4, "one \ntwo \nthree \nfour "}, {0, 1, "one "}, {1, 2, "two \nthree "}, {3, 1, "four "},
      {2, 5, "three \nfour "},             {4, 1, ""},     {1, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(wrappedLines(wrapped, c.first, c.count), c.expected) << c.first << "+" << c.count;
  EXPECT_EQ(wrappedLines("a \nb \n", 1, 1), "b ");
}

TEST(LineScrollTest, TheThumbIsAsLongAndAsFarDownAsThePartShown) {
  // A track of 25 lines of 21 pixels from 10 down.
  const struct {
    int textLines, visibleLines, firstLine;
    SDL_Rect expected;
  } cases[] = {
      {100, 25, 0, SDL_Rect{1016, 10, 5, 131}},    // a quarter of 525 pixels
      {100, 25, 75, SDL_Rect{1016, 404, 5, 131}},  // at the end: 10 + 525 - 131
      {100, 25, 30, SDL_Rect{1016, 167, 5, 131}},  // 10 + 394 x 30 / 75
      {10000, 2, 0, SDL_Rect{1016, 10, 5, 10}},    // never thinner than 10 pixels
      {20, 25, 0, SDL_Rect{1016, 10, 5, 525}},     // all of it shows: the whole track
  };
  for (const auto& c : cases) {
    const SDL_Rect thumb = scrollThumb(1024, 10, 525, c.textLines, c.visibleLines, c.firstLine);
    EXPECT_EQ(thumb.x, c.expected.x);
    EXPECT_EQ(thumb.y, c.expected.y) << c.textLines << " " << c.firstLine;
    EXPECT_EQ(thumb.w, c.expected.w);
    EXPECT_EQ(thumb.h, c.expected.h) << c.textLines;
  }
}

}  // namespace
}  // namespace qm
