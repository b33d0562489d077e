#include "gui/button_click.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

TEST(ButtonClickTest, TheButtonTakesOnlyAClickPressedOnItsPageOnceThePageHasBeenUpAWhile) {
  // The page appears at tick 1000. Each frame: its tick, the left button's
  // flags, and whether the pointer is over the button.
  struct Frame {
    uint32_t tick;
    bool pressed, released, held, over;
    bool clicks;
  };
  const struct {
    const char* what;
    std::vector<Frame> frames;
  } cases[] = {
      {"a click once the page has been up", {{1600, true, true, false, true, true}}},
      {"a click on the guard's last tick", {{1500, true, true, false, true, true}}},
      {"the clicks of a triple click 120 ms apart",
       {{1010, true, true, false, true, false}, {1130, true, true, false, true, false}}},
      {"pressed within the guard, let go after it", {{1400, true, false, true, true, false},
                                                     {1700, false, true, false, true, false}}},
      {"pressed on the page before, let go here", {{1600, false, true, false, true, false}}},
      {"pressed here, let go beside the button", {{1600, true, false, true, true, false},
                                                  {1650, false, true, false, false, false}}},
      {"pressed beside the button, let go over it", {{1600, true, false, true, false, false},
                                                     {1650, false, true, false, true, true}}},
      {"a release ends the click", {{1600, true, true, false, true, true}, {1700, false, true, false, true, false}}},
      {"a fresh press after a slow one", {{1400, true, true, false, true, false},
                                          {1600, true, true, false, true, true}}},
  };
  for (const auto& c : cases) {
    ButtonClick button;
    button.appear(1000);
    for (size_t index = 0; index < c.frames.size(); ++index) {
      const Frame& f = c.frames[index];
      EXPECT_EQ(button.clicked(f.tick, f.pressed, f.released, f.held, f.over), f.clicks)
          << c.what << ", frame " << index;
    }
  }
}

}  // namespace
}  // namespace qm
