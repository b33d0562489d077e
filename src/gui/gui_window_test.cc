#include "gui/gui_window.h"

#include <gtest/gtest.h>

#include "support/gui_harness.h"

namespace qm {
namespace {

TEST(GuiWindowTest, AFreshContextReportsOneResize) {
  qmtest::GuiHarness gui(320, 200);
  GuiWindow context;
  context.renderer = gui.renderer();
  context.window = gui.window().window;
  context.updateSize();
  EXPECT_TRUE(context.resized);
  EXPECT_EQ(context.width, 320);
  EXPECT_EQ(context.height, 200);
  context.updateSize();
  EXPECT_FALSE(context.resized);
}

TEST(GuiWindowTest, VerboseContextsPrintTheNewSize) {
  qmtest::GuiHarness gui(320, 200);
  const struct {
    bool verbose;
    const char* printed;
  } cases[] = {{true, "Windows was resized to 320x200!\n"}, {false, ""}};
  for (const auto& c : cases) {
    GuiWindow context = gui.window();
    context.previousWidth = context.previousHeight = 0;
    context.verbose = c.verbose;
    testing::internal::CaptureStdout();
    context.updateSize();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(context.previousWidth, 320);
  }
}

}  // namespace
}  // namespace qm
