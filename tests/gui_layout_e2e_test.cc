// Pages longer than the window, and windows on screens of several sizes, end
// to end: the real program on a private X server (Xvfb), with a window
// manager (openbox) where a case asks for one, driven through xdotool with
// real keys and buttons. Every wait is for something the program shows or
// writes (a changed screen, a report line), under a generous deadline.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/color_themes.h"
#include "support/process.h"
#include "support/window_manager.h"
#include "support/window_run_fixture.h"

namespace qmtest {
namespace {

using std::chrono::milliseconds;

// The window is 1024 x 768 at (100, 100) of the screen (no window manager).
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A question of fourteen options of about 250 characters, the first one
// right; `last` receives the text of the last one.
std::string fourteenLongOptions(std::string& last) {
  std::string exam = "[Q]Which of these fourteen long options is right?\n";
  for (int i = 1; i <= 14; ++i) {
    std::string option = "Option " + std::to_string(i) + ":";
    while (option.size() < 245) option += " lorem ipsum dolor sit amet";
    option += " end" + std::to_string(i);
    exam += (i == 1 ? "[1]" : "[0]") + option + "\n";
    last = option;
  }
  return exam;
}

class GuiLayoutEndToEnd : public WindowRunTest {
 protected:
  GuiLayoutEndToEnd() = default;
  GuiLayoutEndToEnd(int screenWidth, int screenHeight) : WindowRunTest(screenWidth, screenHeight) {}

  // Starts the program and closes its introduction.
  void start(std::vector<std::string> args) {
    launch(std::move(args));
    if (HasFatalFailure()) return;
    display.xdotool({"mousemove", "--window", window, "500", "400"});
    display.xdotool({"windowfocus", "--sync", window});
    ASSERT_TRUE(waitForSettledMessageScreen()) << "no introduction\n" << program->output();
    display.xdotool({"click", "1"});
    ASSERT_TRUE(waitForMessageScreen(false)) << "the introduction stayed\n" << program->output();
  }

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
  std::string last;
  writeExam(fourteenLongOptions(last));
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"}));

  // The page is taller than the window: Page Down brings its end, the last
  // option 10 pixels above the bottom edge, on screen.
  const std::string top = display.screen();
  ASSERT_FALSE(top.empty());
  ASSERT_TRUE(holdKeysUntil({"Next"}, [&] { return display.screen() != top; })) << "Page Down did not move the page";
  ASSERT_TRUE(waitUntil([&] { return pageShowsItsEnd(); })) << "the page kept moving";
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
  writeExam(exam);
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
  ASSERT_TRUE(waitUntil([&] { return pageShowsItsEnd(); })) << "the page kept changing";
  EXPECT_TRUE(nearColour(footer(), footerColour)) << std::hex << footer() << " " << footerColour;
  EXPECT_TRUE(nearColour(margin(), marginColour)) << std::hex << margin();

  ASSERT_NO_FATAL_FAILURE(clickButton("NEXT! did not leave the verdict"));
  ASSERT_TRUE(waitForTemporaryReport("1/1 done (0/1 right)")) << program->output();
  leaveClosingScreen();
}

TEST_F(GuiLayoutEndToEnd, AThemeSwitchKeepsWhatWasChosenStruckAndScrolledOnTheChoicePage) {
  std::string last;
  writeExam(fourteenLongOptions(last));
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"}));
  // Beside the button each option takes four lines, the first one from 62
  // pixels down. Option 1 chosen, options 2 and 3 struck, the page moved.
  const auto optionMiddle = [](int option) { return 62 + 4 * 21 * (option - 1) + 42; };
  // Each act is one change the test waits for before the next: the pointer
  // brought over an option lights its cell up (or, taken off one, puts it
  // out), a click strikes, a notch of the wheel moves the page.
  const auto actAndWatch = [&](const std::vector<std::string>& act) {
    const std::string before = display.screen();
    display.xdotool(act);
    return waitForScreenChange(before);
  };
  ASSERT_NO_FATAL_FAILURE(clickAndWatchButton(30, optionMiddle(1), "option 1 was not chosen"));
  for (const int option : {2, 3}) {
    ASSERT_TRUE(actAndWatch({"mousemove", "--window", window, "30", std::to_string(optionMiddle(option))}))
        << "the pointer did not light option " << option << " up";
    ASSERT_TRUE(actAndWatch({"click", "3"})) << "option " << option << " was not struck";
  }
  ASSERT_TRUE(actAndWatch({"mousemove", "--window", window, "500", "400"})) << "option 3 stayed lit";
  for (int notch = 0; notch < 2; ++notch)
    ASSERT_TRUE(actAndWatch({"click", "5"})) << "the wheel did not move the page";
  const std::string chosen = display.screen();
  ASSERT_FALSE(chosen.empty());

  // The next theme, then back to the first (held round the themes, should a
  // hold have taken more than one step): the page as it was.
  ASSERT_TRUE(holdKeysUntil({"F12"}, [&] { return display.screen() != chosen; })) << "F12 changed nothing";
  EXPECT_TRUE(holdKeysUntil({"F11"}, [&] { return display.screen() == chosen; }))
      << "back in the first theme, the page lost what was chosen, struck or scrolled";
  ASSERT_NO_FATAL_FAILURE(clickButton("SUBMIT! did not lead to the verdict"));
  ASSERT_NO_FATAL_FAILURE(clickButton("NEXT! did not leave the verdict"));
  ASSERT_TRUE(waitForTemporaryReport("1/1 done (1/1 right)")) << program->output();
  leaveClosingScreen();
}

// A screen of the lab, with or without a window manager.
struct LabScreen {
  int width = 0, height = 0;
  bool windowManager = false;
};

class WindowOnTheScreen : public GuiLayoutEndToEnd, public ::testing::WithParamInterface<LabScreen> {
 protected:
  WindowOnTheScreen() : GuiLayoutEndToEnd(GetParam().width, GetParam().height) {}

  void SetUp() override {
    GuiLayoutEndToEnd::SetUp();
    if (IsSkipped() || !GetParam().windowManager) return;
    manager = std::make_unique<WindowManager>(display);
    if (!manager->missing().empty()) GTEST_SKIP() << "Skipped: " << manager->missing();
    ASSERT_EQ(manager->failure(), "");
  }

  // The frame the window manager put around the window: left, right, top,
  // bottom (none without one).
  std::vector<int> frame() const {
    RunOptions options;
    options.environment["DISPLAY"] = display.name();
    const RunResult said = runCommand({"/usr/bin/env", "xprop", "-id", window, "_NET_FRAME_EXTENTS"}, options);
    std::vector<int> sides;
    const size_t equals = said.out.find('=');
    if (equals == std::string::npos) return {0, 0, 0, 0};
    std::istringstream numbers(said.out.substr(equals + 1));
    for (std::string number; std::getline(numbers, number, ',');) sides.push_back(std::stoi(number));
    return sides.size() == 4 ? sides : std::vector<int>{0, 0, 0, 0};
  }

  std::unique_ptr<WindowManager> manager;
};

TEST_P(WindowOnTheScreen, TheWindowAndItsFrameLieOnTheScreenAndItsLastOptionAndButtonAreReached) {
  const LabScreen screen = GetParam();
  std::string last;
  writeExam(fourteenLongOptions(last));
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"}));

  const std::vector<int> sides = frame();  // left, right, top, bottom
  EXPECT_GE(origin.x - sides[0], 0);
  EXPECT_LE(origin.x + size.x + sides[1], screen.width);
  EXPECT_GE(origin.y - sides[2], 0);
  EXPECT_LE(origin.y + size.y + sides[3], screen.height);
  // As large as it asks for where that fits, and never below 640 x 480.
  EXPECT_EQ(size.x, std::min(1024, screen.width - sides[0] - sides[1]));
  EXPECT_EQ(size.y, std::min(768, screen.height - sides[2] - sides[3]));
  EXPECT_GE(size.x, 640);
  EXPECT_GE(size.y, 480);

  // The wheel brings the end of the page, the last option 10 pixels above the
  // window's bottom edge: chosen and handed in with the button.
  display.xdotool({"mousemove", "--window", window, "300", "300", "click", "--repeat", "60", "5"});
  ASSERT_TRUE(waitUntil([&] { return pageShowsItsEnd(); })) << "the page kept moving";
  ASSERT_NO_FATAL_FAILURE(clickAndWatchButton(30, size.y - 10 - 10, "the last option was not chosen"));
  ASSERT_NO_FATAL_FAILURE(clickButton("SUBMIT! did not lead to the verdict"));
  ASSERT_NO_FATAL_FAILURE(clickButton("NEXT! did not leave the verdict"));
  ASSERT_TRUE(waitForTemporaryReport("1/1 done")) << program->output();
  const std::string report = temporaryReport();
  EXPECT_NE(report.find("14. " + last + " Wrong!"), std::string::npos) << report;
  leaveClosingScreen();
}

INSTANTIATE_TEST_SUITE_P(LabScreens, WindowOnTheScreen,
                         ::testing::Values(LabScreen{800, 600, false}, LabScreen{800, 600, true},
                                           LabScreen{1024, 768, false}, LabScreen{1024, 768, true},
                                           LabScreen{1080, 1920, false}),
                         [](const ::testing::TestParamInfo<LabScreen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.windowManager ? "WithAWindowManager" : "Bare");
                         });

}  // namespace
}  // namespace qmtest
