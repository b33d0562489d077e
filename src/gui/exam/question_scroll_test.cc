/*
 * Checks the question scroll thumb in a 1024-pixel-wide window whose area starts at y 10, with
 * 21-pixel lines: 25 of 100 lines give a 525-pixel area, a 131-pixel thumb and 394 pixels of
 * travel.
 */
#include "gui/exam/question_scroll.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace qm {
namespace {

TEST(QuestionScrollTest, TheThumbIsAsLongAndAsFarDownAsThePartShown) {
  const struct {
    int textLines, visibleLines, firstLine;
    SDL_Rect expected;
  } cases[] = {
      {100, 25, 0, SDL_Rect{1016, 10, 5, 131}},    // a quarter of 525 pixels
      {100, 25, 75, SDL_Rect{1016, 404, 5, 131}},  // at the end: 10 + 525 - 131
      {100, 25, 30, SDL_Rect{1016, 167, 5, 131}},  // 10 + 394 x 30 / 75
      {10000, 2, 0, SDL_Rect{1016, 10, 5, 10}},    // never thinner than 10 pixels
  };
  for (const auto& c : cases) {
    // Every case shares the window width and area top, so x is always 1024 - 8 = 1016.
    const SDL_Rect thumb = scrollThumb(1024, 10, c.textLines, c.visibleLines, c.firstLine);
    EXPECT_EQ(thumb.x, c.expected.x);
    EXPECT_EQ(thumb.y, c.expected.y) << c.textLines << " " << c.firstLine;
    EXPECT_EQ(thumb.w, c.expected.w);
    EXPECT_EQ(thumb.h, c.expected.h) << c.textLines;
  }
}

}  // namespace
}  // namespace qm
