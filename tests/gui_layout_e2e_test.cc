// Pages longer than the window, and windows on screens of several sizes, end
// to end: the real program on a private X server (Xvfb), with a window
// manager (openbox) where a case asks for one, driven through xdotool with
// real keys and buttons. Every wait is for something the program shows or
// writes (a changed screen, a report line), under a generous deadline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <map>
#include <memory>
#include <ostream>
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

  const qm::ColorTheme theme = qm::builtInColorThemes().at(0);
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

// In the light grey theme the chosen option shows on a dark bar and a
// struck one on a grey bar with a line through its text, as every theme
// marks them: not pale text on a near-white bar, nor dark text on a dark one.
TEST_F(GuiLayoutEndToEnd, TheLightThemeMarksTheChosenAndTheStruckOptionsOnBarsOfTheirOwn) {
  writeExam("[Q]Which one?\n[1]chosen option text\n[0]struck option text\n[0]plain option text\n");
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"}));
  const std::map<int, qm::ColorTheme> themes = qm::builtInColorThemes();
  const qm::ColorTheme light = themes.at(6);
  // F11 from the first theme: the light grey one. (A busy machine may let a
  // held key step once more; the marks are then those of the theme shown.)
  ASSERT_TRUE(holdKeysUntil({"F11"}, [&] { return nearColour(windowPixel(700, 500), packed(light.backgroundColor)); }))
      << "not the light grey theme";
  ASSERT_NO_FATAL_FAILURE(clickAndWatchButton(30, 62 + 10, "option 1 was not chosen"));
  const auto actAndWatch = [&](const std::vector<std::string>& act) {
    const std::string before = display.screen();
    display.xdotool(act);
    return waitForScreenChange(before);
  };
  ASSERT_TRUE(actAndWatch({"mousemove", "--window", window, "30", std::to_string(62 + 21 + 10)}));
  ASSERT_TRUE(actAndWatch({"click", "3"})) << "option 2 was not struck";
  ASSERT_TRUE(actAndWatch({"mousemove", "--window", window, "500", "400"})) << "option 2 stayed lit";
  // Past the letters, near each box's right end (22 cells of 11 pixels from
  // 10), on even rows (the scanlines darken the odd ones); the cell's faint
  // fill lies over the bar, the strike over both.
  const int x = 10 + 11 * 22 - 6;
  const long chosen = windowPixel(x, 62 + 4), struck = windowPixel(x, 62 + 21 + 4 + 1),
             strike = windowPixel(x, 62 + 21 + 11), page = windowPixel(700, 500);
  const auto over = [](const qm::Rgba& top, const qm::Rgba& under) {
    qm::Rgba opaque = under;
    opaque.a = 255;
    return blended(top, opaque);
  };
  const auto marksOf = [&](const qm::ColorTheme& theme) {
    return nearColour(page, packed(theme.backgroundColor)) &&
           nearColour(chosen, over(theme.cellNormalColor, theme.chosenBarColor)) &&
           nearColour(struck, over(theme.cellNormalColor, theme.struckBarColor)) &&
           nearColour(strike, packed(theme.struckTextColor));
  };
  EXPECT_TRUE(std::any_of(themes.begin(), themes.end(),
                          [&](const auto& entry) { return marksOf(entry.second); }))
      << std::hex << chosen << " " << struck << " " << strike << " on " << page;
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

// Named by what it is, not by its bytes (its padding would make the name of
// the test differ from build to build).
void PrintTo(const LabScreen& screen, std::ostream* out) {
  *out << screen.width << "x" << screen.height << (screen.windowManager ? " with a window manager" : " bare");
}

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

// The screens of the lab that the window has to serve.
class LabWindow : public WindowOnTheScreen {
 protected:
  // `count` clicks `ms` apart at (x, y) of the window.
  void clickRepeatedly(int x, int y, int count, int ms) {
    display.xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "--repeat",
                     std::to_string(count), "--delay", std::to_string(ms), "1"});
  }
  // `count` clicks `ms` apart on the page's button, the first once the page
  // is ready for it; waits for the button to change.
  // The pointer is then taken off the button, where the screen shows it
  // over the button's picture.
  void clickTheButtonRepeatedly(int count, int ms, const std::string& what) {
    const std::string before = settledButton();
    const SDL_Rect area = buttonArea();
    clickRepeatedly(area.x + area.w / 2, area.y + area.h / 2, count, ms);
    display.xdotool({"mousemove", "--window", window, "500", "300"});
    ASSERT_TRUE(waitUntil([&] { return button() != before; })) << what << "\n" << program->output();
  }
  // A scroll bar's thumb at `x` (8 pixels in from the right of what
  // scrolls) on row `y`: its colour against the margin left of it.
  bool thumbAt(int x, int y) const {
    const long thumb = windowPixel(x + 2, y);
    const long margin = windowPixel(x - 4, y);
    return thumb >= 0 && margin >= 0 && thumb != margin;
  }
};

// The clicks of a double, triple or fivefold click at an ordinary speed act
// only on the page where they began: the opening screen's double click does
// not choose the first option, a triple or fivefold click hands an answer in
// once and leaves its verdict page up, and one on NEXT! leaves the verdict
// page once and the next question untouched.
TEST_P(LabWindow, TheClicksOfAMultipleClickActOnlyOnThePageWhereItBegan) {
  writeExam("[Q]First: 2+2?[1]4[0]5\n[Q]Second: 3+3?[1]6[0]7\n[Q]Third: 4+4?[1]8[0]9\n");
  launch({"exam.txt", "--examMode", "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  ASSERT_FALSE(HasFatalFailure());
  display.xdotool({"mousemove", "--window", window, "500", "300"});
  display.xdotool({"windowfocus", "--sync", window});
  ASSERT_TRUE(waitForSettledMessageScreen()) << "no opening screen\n" << program->output();

  // Two clicks 200 ms apart where the first option will be.
  clickRepeatedly(30, 62 + 10, 2, 200);
  ASSERT_TRUE(waitForMessageScreen(false)) << "the opening screen stayed\n" << program->output();
  const std::string fresh = settledButton();  // SKIP!, unless the second click chose the option

  // Three clicks 300 ms apart on SUBMIT!: handed in, the verdict page stays.
  ASSERT_NO_FATAL_FAILURE(clickAndWatchButton(30, 62 + 10, "option 1 was not chosen"));
  ASSERT_NO_FATAL_FAILURE(clickTheButtonRepeatedly(3, 300, "not handed in"));
  const std::string next = button();
  EXPECT_TRUE(settledButton() == next) << "the verdict page of question 1 was left unseen";
  // Five clicks on NEXT!: the next question comes, and stays as it came.
  ASSERT_NO_FATAL_FAILURE(clickTheButtonRepeatedly(5, 300, "the verdict page stayed"));
  EXPECT_TRUE(settledButton() == fresh) << "question 2 was acted on unseen";

  // The same the other way round on question 2.
  ASSERT_NO_FATAL_FAILURE(clickAndWatchButton(30, 62 + 10, "option 1 was not chosen"));
  ASSERT_NO_FATAL_FAILURE(clickTheButtonRepeatedly(5, 300, "not handed in"));
  EXPECT_TRUE(settledButton() == next) << "the verdict page of question 2 was left unseen";
  ASSERT_NO_FATAL_FAILURE(clickTheButtonRepeatedly(3, 300, "the verdict page stayed"));
  EXPECT_TRUE(settledButton() == fresh) << "question 3 was acted on unseen";

  ASSERT_NO_FATAL_FAILURE(clickAndWatchButton(30, 62 + 10, "option 1 was not chosen"));
  ASSERT_NO_FATAL_FAILURE(clickButton("SUBMIT! did not lead to the verdict"));
  ASSERT_NO_FATAL_FAILURE(clickButton("NEXT! did not leave the verdict"));
  leaveClosingScreen();
  EXPECT_NE(program->output().find("3/3 done (3/3 right) in "), std::string::npos) << program->output();
  const std::string report = finalReport();
  EXPECT_EQ(report.find("Don't you even try?"), std::string::npos) << report;
}

// Every page can be read whole: the opening screen of an exam with many
// questions, too long for a screen of 800 x 600, scrolls to its "Ready!"
// with Page Down, which leaves it up; the key help, too long there, scrolls
// with the wheel and Page Down to its last lines (the way out of an exam).
TEST_P(LabWindow, TheOpeningScreenAndTheKeyHelpCanBeReadWhole) {
  const LabScreen screen = GetParam();
  std::string exam = "[CONFIG]startAt=29[/CONFIG]\n";
  for (int i = 1; i <= 30; ++i)
    exam += "[Q]Question " + std::to_string(i) + "?[1]yes[0]no[0]maybe[0]never[I]Said in class.\n";
  writeExam(exam);
  launch({"exam.txt", "--examMode", "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  ASSERT_FALSE(HasFatalFailure());
  display.xdotool({"mousemove", "--window", window, "300", "300"});
  display.xdotool({"windowfocus", "--sync", window});
  ASSERT_TRUE(waitForSettledMessageScreen()) << "no opening screen\n" << program->output();

  const bool small = screen.height < 768;
  const bool openingScrolls = thumbAt(size.x - 8, 2);
  if (small) {
    EXPECT_TRUE(openingScrolls) << "the opening screen fits a screen of 800 x 600";
  }
  if (openingScrolls) {
    ASSERT_TRUE(holdKeysUntil({"Next"}, [&] { return pageShowsItsEnd(); })) << "Page Down did not bring its end";
    EXPECT_TRUE(messageScreenShown()) << "Page Down left the opening screen";
  }
  ASSERT_TRUE(waitForSettledMessageScreen());
  display.xdotool({"click", "1"});
  ASSERT_TRUE(waitForMessageScreen(false)) << "the opening screen stayed\n" << program->output();

  // The help: the middle 80% of the window, its scroll bar 8 pixels in from
  // its right edge.
  const SDL_Rect help{static_cast<int>(std::lround(size.x * 0.1)), static_cast<int>(std::lround(size.y * 0.1)),
                      static_cast<int>(std::lround(size.x * 0.8)), static_cast<int>(std::lround(size.y * 0.8))};
  const int thumbX = help.x + help.w - 8;
  int bottom = help.y + help.h - 2;  // a row of the help's last line
  bottom -= bottom % 2;
  const std::string page = display.screen();
  ASSERT_TRUE(holdKeysUntil({"F1"}, [&] { return display.screen() != page; })) << "F1 showed no help";
  const bool helpScrolls = thumbAt(thumbX, help.y + 2);
  if (small) {
    EXPECT_TRUE(helpScrolls) << "the help fits a screen of 800 x 600";
  }
  if (helpScrolls) {
    EXPECT_FALSE(thumbAt(thumbX, bottom));
    const std::string top = display.screen();
    display.xdotool({"mousemove", "--window", window, "300", "300", "click", "5"});
    ASSERT_TRUE(waitForScreenChange(top)) << "the wheel did not move the help";
    ASSERT_TRUE(holdKeysUntil({"Next"}, [&] { return thumbAt(thumbX, bottom); }))
        << "Page Down did not bring the help's end";
  }
  const std::string shown = display.screen();
  ASSERT_TRUE(holdKeysUntil({"F1"}, [&] { return display.screen() != shown; })) << "F1 left the help up";

  for (int question = 0; question < 2; ++question) {
    ASSERT_NO_FATAL_FAILURE(clickAndWatchButton(30, 62 + 10, "option 1 was not chosen"));
    ASSERT_NO_FATAL_FAILURE(clickButton("SUBMIT! did not lead to the verdict"));
    ASSERT_NO_FATAL_FAILURE(clickButton("NEXT! did not leave the verdict"));
  }
  leaveClosingScreen();
  EXPECT_NE(program->output().find("2/2 done (2/2 right) in "), std::string::npos) << program->output();
}

INSTANTIATE_TEST_SUITE_P(LabScreens, LabWindow,
                         ::testing::Values(LabScreen{800, 600, false}, LabScreen{800, 600, true},
                                           LabScreen{1024, 768, false}, LabScreen{1024, 768, true}),
                         [](const ::testing::TestParamInfo<LabScreen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.windowManager ? "WithAWindowManager" : "Bare");
                         });

}  // namespace
}  // namespace qmtest
