/*
 * Feeds ButtonClick a table of cases, each a series of frames with a tick, press place, release
 * and held flags, and pointer position. Every case starts from a fresh ButtonClick that appears at
 * tick 1000, and each call's result is checked against the frame's expected click. The cases cover
 * the 500 ms guard at its edge, multiple clicks whose first press came before the page or within
 * the guard, and presses and releases that fall on either side of the button.
 */
#include "gui/button_click.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

TEST(ButtonClickTest, TheButtonTakesOnlyAClickOfAMultipleClickBegunOnItsPageOnceThePageHasBeenUpAWhile) {
  // The page appears at tick 1000. Each frame: its tick, the left button's
  // flags (the press's place in its multiple click, 0 for none), and whether
  // the pointer is over the button.
  struct Frame {
    uint32_t tick;
    int press;
    bool released, held, over;
    // Whether that frame's call should report a click.
    bool clicks;
  };
  // Only a press with place 1 can open a series, so presses numbered 2 or more count on no tick.
  // The guard's edge is inclusive: 1500 minus 1000 is exactly 500, which counts.
  const struct {
    const char* what;
    std::vector<Frame> frames;
  } cases[] = {
      {"a click once the page has been up", {{1600, 1, true, false, true, true}}},
      {"a click on the guard's last tick", {{1500, 1, true, false, true, true}}},
      {"the clicks of a triple click 120 ms apart",
       {{1010, 2, true, false, true, false}, {1130, 3, true, false, true, false}}},
      {"the clicks of a triple click 300 ms apart, the last one past the guard",
       {{1300, 2, true, false, true, false}, {1600, 3, true, false, true, false}}},
      {"five clicks 300 ms apart", {{1300, 2, true, false, true, false}, {1600, 3, true, false, true, false},
                                    {1900, 4, true, false, true, false}, {2200, 5, true, false, true, false}}},
      {"a double click begun within the guard", {{1400, 1, true, false, true, false},
                                                 {1600, 2, true, false, true, false}}},
      {"a double click begun on the page", {{1600, 1, true, false, true, true}, {1800, 2, true, false, true, true}}},
      {"a single click after a multiple one of the page before", {{1300, 2, true, false, true, false},
                                                                 {2400, 1, true, false, true, true}}},
      {"pressed within the guard, let go after it", {{1400, 1, false, true, true, false},
                                                     {1700, 0, true, false, true, false}}},
      {"pressed on the page before, let go here", {{1600, 0, true, false, true, false}}},
      {"pressed here, let go beside the button", {{1600, 1, false, true, true, false},
                                                  {1650, 0, true, false, false, false}}},
      {"pressed beside the button, let go over it", {{1600, 1, false, true, false, false},
                                                     {1650, 0, true, false, true, true}}},
      {"a release ends the click", {{1600, 1, true, false, true, true}, {1700, 0, true, false, true, false}}},
      {"a fresh click after a slow one elsewhere", {{1400, 1, true, false, true, false},
                                                    {1600, 1, true, false, true, true}}},
  };
  for (const auto& c : cases) {
    ButtonClick button;
    // The same appearance tick for every case keeps the guard's arithmetic alike across the table.
    button.appear(1000);
    for (size_t index = 0; index < c.frames.size(); ++index) {
      const Frame& f = c.frames[index];
      // The case name and frame index tell which step of which series failed.
      EXPECT_EQ(button.clicked(f.tick, f.press, f.released, f.held, f.over), f.clicks)
          << c.what << ", frame " << index;
    }
  }
}

}  // namespace
}  // namespace qm
