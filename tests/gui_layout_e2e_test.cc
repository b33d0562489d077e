// Pages longer than the window, end to end: the real program on a private X
// server (Xvfb), driven through xdotool with real keys and buttons. Every
// wait is for something the program shows or writes (a changed screen, a
// report line), under a generous deadline.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/color_themes.h"
#include "support/process.h"
#include "support/report_files.h"
#include "support/window_run_fixture.h"

namespace qmtest {
namespace {

using std::chrono::milliseconds;

// The window is 1024 x 768 at (100, 100) of the screen (no window manager);
// the SKIP!/SUBMIT!/NEXT! button stands against its top right corner.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kButtonX = kWidth - 10 - 75;
constexpr int kButtonY = 30;

class GuiLayoutEndToEnd : public WindowRunTest {
 protected:
  void start(std::vector<std::string> args) {
    launch(std::move(args));
    if (HasFatalFailure()) return;
    display.xdotool({"mousemove", "--window", window, "500", "400"});
    display.xdotool({"windowfocus", "--sync", window});
    const RunResult geometry = display.xdotool({"getwindowgeometry", "--shell", window});
    for (const auto& [key, value] : {std::pair{"X=", &originX}, std::pair{"Y=", &originY}}) {
      const size_t at = geometry.out.find(key);
      ASSERT_NE(at, std::string::npos) << geometry.out;
      *value = std::stoi(geometry.out.substr(at + 2));
    }
  }

  // A picture once the window has stopped changing (empty when it keeps
  // changing for 10 s).
  std::string stillScreen() const { return WindowRunTest::stillScreen(std::chrono::seconds(10)); }
  // Waits (at most 20 s) for the screen to show something else than
  // `before`, then for it to settle; the settled picture, or empty.
  std::string nextScreen(const std::string& before) const {
    return waitForScreenChange(before, std::chrono::seconds(20)) ? stillScreen() : std::string();
  }

  // Acts, then waits for the screen to change: the program gives no other
  // sign that a frame took the act in.
  std::string actAndWait(const std::vector<std::string>& xdotoolArgs) {
    const std::string before = stillScreen();
    display.xdotool(xdotoolArgs);
    return nextScreen(before);
  }
  std::string clickAt(int x, int y) {
    return actAndWait({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
  }
  // A real press: down long enough for the frame loop to see it held.
  std::string tap(const std::string& key) { return actAndWait({"keydown", key, "sleep", "0.15", "keyup", key}); }

  bool waitForTemporaryReport(const std::string& text) const {
    return qmtest::waitForTemporaryReport(dir.path(), text, 20);
  }
  std::string temporaryReport() const { return qmtest::temporaryReport(dir.path()); }

  // The colour at a point of the window.
  long windowPixel(int x, int y) const { return display.pixel(originX + x, originY + y); }

  void leaveClosingScreen() {
    tap("space");  // the closing screen
    EXPECT_EQ(WindowRunTest::finish(), 0) << program->output();
  }

  int originX = 0, originY = 0;
};

// Channel by channel within 3 of each other.
bool nearColour(long seen, long expected) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(((seen >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > 3) return false;
  }
  return seen >= 0;
}

long packed(const qm::Rgba& colour) { return long{colour.r} << 16 | long{colour.g} << 8 | colour.b; }

// `over` blended onto `under` at over's alpha.
long blended(const qm::Rgba& over, const qm::Rgba& under) {
  const auto mix = [&](int a, int b) { return (a * over.a + b * (255 - over.a)) / 255; };
  return long{mix(over.r, under.r)} << 16 | long{mix(over.g, under.g)} << 8 | mix(over.b, under.b);
}

TEST_F(GuiLayoutEndToEnd, TheLastOfFourteenLongOptionsIsScrolledToAndChosen) {
  std::string exam = "[Q]Which of these fourteen long options is right?\n";
  std::string last;
  for (int i = 1; i <= 14; ++i) {
    std::string option = "Option " + std::to_string(i) + ":";
    while (option.size() < 245) option += " lorem ipsum dolor sit amet";
    option += " end" + std::to_string(i);
    exam += (i == 1 ? "[1]" : "[0]") + option + "\n";
    last = option;
  }
  dir.write("exam.txt", exam);
  start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"});
  ASSERT_FALSE(clickAt(500, 400).empty()) << "the introduction stayed\n" << program->output();

  // The page is taller than the window: Page Down brings its end, the last
  // option 10 pixels above the bottom edge, on screen.
  ASSERT_FALSE(tap("Next").empty()) << "Page Down did not move the page";
  ASSERT_FALSE(clickAt(30, kHeight - 10 - 10).empty()) << "the click chose nothing";
  ASSERT_FALSE(clickAt(kButtonX, kButtonY).empty()) << "SUBMIT! did not lead to the verdict";
  ASSERT_FALSE(clickAt(kButtonX, kButtonY).empty()) << "NEXT! did not leave the verdict";
  ASSERT_TRUE(waitForTemporaryReport("1/1 done")) << program->output();
  const std::string report = temporaryReport();
  EXPECT_NE(report.find("14. " + last + " Wrong!"), std::string::npos) << report;
  EXPECT_NE(report.find("Wrong Answer!!!"), std::string::npos) << report;
  leaveClosingScreen();
}

TEST_F(GuiLayoutEndToEnd, TheEndOfALongVerdictPageIsScrolledToWithNextInPlace) {
  std::string exam = "[Q]";
  for (int line = 1; line <= 60; ++line) exam += "Question line " + std::to_string(line) + " of a long question.\n";
  std::string right, wrong, info;
  while (right.size() < 750) right += "right option words ";
  while (wrong.size() < 750) wrong += "wrong option words ";
  while (info.size() < 1900) info += "Information text about the question. ";
  exam += "[1]" + right + "\n[0]" + wrong + "\n[I]" + info + "\n";
  dir.write("exam.txt", exam);
  start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"});
  ASSERT_FALSE(clickAt(500, 400).empty()) << "the introduction stayed\n" << program->output();
  ASSERT_FALSE(tap("2").empty()) << "the digit chose nothing";
  ASSERT_FALSE(clickAt(kButtonX, kButtonY).empty()) << "SUBMIT! did not lead to the verdict";

  const qm::ColorTheme theme = [] {
    qm::initColorThemes();
    return qm::colorThemes().at(0);
  }();
  // Page Down, more often than the page needs, each seen held by a frame.
  for (int press = 0; press < 8; ++press) {
    display.xdotool({"keydown", "Next", "sleep", "0.15", "keyup", "Next"});
    ASSERT_FALSE(stillScreen().empty()) << "the page kept changing";
  }
  // The points footer's last line sits 10 pixels above the bottom edge, on
  // its own background; the margin under it is the page's. (Even rows: the
  // scanlines darken the odd ones.)
  const long footer = windowPixel(kWidth - 200, kHeight - 10 - 8);
  const long margin = windowPixel(kWidth - 200, kHeight - 4);
  EXPECT_TRUE(nearColour(footer, blended(theme.footerBackgroundColor, theme.backgroundColor)))
      << std::hex << footer << " " << blended(theme.footerBackgroundColor, theme.backgroundColor);
  EXPECT_TRUE(nearColour(margin, packed(theme.backgroundColor))) << std::hex << margin;

  ASSERT_FALSE(clickAt(kButtonX, kButtonY).empty()) << "NEXT! did not leave the verdict";
  ASSERT_TRUE(waitForTemporaryReport("1/1 done (0/1 right)")) << program->output();
  leaveClosingScreen();
}

}  // namespace
}  // namespace qmtest
