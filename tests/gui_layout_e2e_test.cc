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

// The window is 1024 x 768 at (100, 100) of the screen (no window manager).
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class GuiLayoutEndToEnd : public WindowRunTest {
 protected:
  // Starts the program and closes its introduction.
  void start(std::vector<std::string> args) {
    launch(std::move(args));
    if (HasFatalFailure()) return;
    display.xdotool({"mousemove", "--window", window, "500", "400"});
    display.xdotool({"windowfocus", "--sync", window});
    ASSERT_TRUE(waitForMessageScreen(true)) << "no introduction\n" << program->output();
    display.xdotool({"click", "1"});
    ASSERT_TRUE(waitForMessageScreen(false)) << "the introduction stayed\n" << program->output();
  }

  bool waitForTemporaryReport(const std::string& text) const {
    return qmtest::waitForTemporaryReport(dir.path(), text, 20);
  }
  std::string temporaryReport() const { return qmtest::temporaryReport(dir.path()); }

  void leaveClosingScreen() {
    ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen\n" << program->output();
    EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  }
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
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"}));

  // The page is taller than the window: Page Down brings its end, the last
  // option 10 pixels above the bottom edge, on screen.
  const std::string top = stillScreen();
  ASSERT_FALSE(top.empty());
  ASSERT_TRUE(holdKeysUntil({"Next"}, [&] { return display.screen() != top; })) << "Page Down did not move the page";
  ASSERT_FALSE(stillScreen().empty()) << "the page kept moving";
  ASSERT_NO_FATAL_FAILURE(clickAndWatchButton(30, kHeight - 10 - 10, "the click chose nothing"));
  ASSERT_NO_FATAL_FAILURE(clickButton("SUBMIT! did not lead to the verdict"));
  ASSERT_NO_FATAL_FAILURE(clickButton("NEXT! did not leave the verdict"));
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
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"}));
  const std::string skip = button();
  ASSERT_TRUE(holdKeysUntil({"2"}, [&] { return button() != skip; })) << "the digit chose nothing";
  ASSERT_NO_FATAL_FAILURE(clickButton("SUBMIT! did not lead to the verdict"));

  const qm::ColorTheme theme = [] {
    qm::initColorThemes();
    return qm::colorThemes().at(0);
  }();
  // At the page's end the points footer's last line sits 10 pixels above the
  // bottom edge, on its own background; the margin under it is the page's.
  // (Even rows: the scanlines darken the odd ones.)
  const long footerColour = blended(theme.footerBackgroundColor, theme.backgroundColor);
  const long marginColour = packed(theme.backgroundColor);
  const auto footer = [&] { return windowPixel(kWidth - 200, kHeight - 10 - 8); };
  const auto margin = [&] { return windowPixel(kWidth - 200, kHeight - 4); };
  // Page Down, held until the page has come to its end (or has failed to).
  holdKeysUntil({"Next"}, [&] { return nearColour(footer(), footerColour) && nearColour(margin(), marginColour); });
  ASSERT_FALSE(stillScreen().empty()) << "the page kept changing";
  EXPECT_TRUE(nearColour(footer(), footerColour)) << std::hex << footer() << " " << footerColour;
  EXPECT_TRUE(nearColour(margin(), marginColour)) << std::hex << margin();

  ASSERT_NO_FATAL_FAILURE(clickButton("NEXT! did not leave the verdict"));
  ASSERT_TRUE(waitForTemporaryReport("1/1 done (0/1 right)")) << program->output();
  leaveClosingScreen();
}

}  // namespace
}  // namespace qmtest
