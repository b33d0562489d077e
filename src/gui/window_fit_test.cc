/*
 * Checks fitWindow against a table of usable areas, with and without an openbox-sized frame,
 * comparing both the inside it places and the minimum it keeps; a second test checks that a
 * minimum of zero stays zero while the size still shrinks.
 */
#include "gui/window_fit.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The exam window asks for 1024 x 768 at (100, 100), at least 640 x 480.
constexpr SDL_Rect kWanted{100, 100, 1024, 768};
constexpr SDL_Point kMinimum{640, 480};
// openbox's frame: a title bar of 20, 1 on the sides, 5 at the bottom.
constexpr WindowBorders kOpenbox{20, 1, 5, 1};

TEST(WindowFitTest, TheWindowAndItsFrameLieInsideTheUsableArea) {
  // Worked cases: framed with room, the inside sits at (100+1, 100+20); on a 1024 x 768 projector
  // the frame takes 2 across and 25 down, so the inside is 1022 x 743 at (1, 20); in portrait the
  // frame's 1026 width leaves x = 1080 - 1026 = 54, so the inside starts at 55; below the minimum,
  // the minimum becomes the 598 x 375 that fits.
  const struct {
    const char* what;
    SDL_Rect usable;
    WindowBorders borders;
    SDL_Rect inside;
    SDL_Point minimum;
  } cases[] = {
      {"room enough: as wanted", {0, 0, 1280, 1024}, {}, {100, 100, 1024, 768}, {640, 480}},
      {"room enough, framed", {0, 0, 1280, 1024}, kOpenbox, {101, 120, 1024, 768}, {640, 480}},
      {"projector: moved to the corner", {0, 0, 1024, 768}, {}, {0, 0, 1024, 768}, {640, 480}},
      {"projector, framed: smaller by the frame", {0, 0, 1024, 768}, kOpenbox, {1, 20, 1022, 743}, {640, 480}},
      {"small screen: reduced", {0, 0, 800, 600}, {}, {0, 0, 800, 600}, {640, 480}},
      {"small screen, framed", {0, 0, 800, 600}, kOpenbox, {1, 20, 798, 575}, {640, 480}},
      {"portrait: moved left only", {0, 0, 1080, 1920}, {}, {56, 100, 1024, 768}, {640, 480}},
      {"portrait, framed", {0, 0, 1080, 1920}, kOpenbox, {55, 120, 1024, 768}, {640, 480}},
      {"a panel on top and on the left", {48, 32, 1232, 992}, {}, {100, 100, 1024, 768}, {640, 480}},
      {"a panel, little room", {60, 30, 900, 650}, {}, {60, 30, 900, 650}, {640, 480}},
      {"a second display to the right", {1280, 0, 800, 600}, {}, {1280, 0, 800, 600}, {640, 480}},
      {"smaller than the minimum: the minimum too", {0, 0, 600, 400}, {}, {0, 0, 600, 400}, {600, 400}},
      {"smaller than the minimum, framed", {0, 0, 600, 400}, kOpenbox, {1, 20, 598, 375}, {598, 375}},
  };
  for (const auto& c : cases) {
    const WindowFit fit = fitWindow(kWanted, kMinimum, c.usable, c.borders);
    // The message prints the rect actually returned, so a failing case shows what fitWindow chose.
    EXPECT_TRUE(SDL_RectEquals(&fit.inside, &c.inside))
        << c.what << ": " << fit.inside.x << "," << fit.inside.y << " " << fit.inside.w << "x" << fit.inside.h;
    EXPECT_EQ(fit.minimum.x, c.minimum.x) << c.what;
    EXPECT_EQ(fit.minimum.y, c.minimum.y) << c.what;
  }
}

TEST(WindowFitTest, NoMinimumStaysNone) {
  const WindowFit fit = fitWindow(kWanted, SDL_Point{0, 0}, SDL_Rect{0, 0, 800, 600}, WindowBorders{});
  EXPECT_EQ(fit.minimum.x, 0);
  EXPECT_EQ(fit.minimum.y, 0);
  EXPECT_EQ(fit.inside.w, 800);
  EXPECT_EQ(fit.inside.h, 600);
}

}  // namespace
}  // namespace qm
