// The window's keys as students type them on their own keyboards: the real
// program on a private X server whose keyboard layout setxkbmap sets, keys
// sent by their physical keycodes through xdotool (as a keyboard sends them,
// whatever it is labelled), held and spaced as students press them. What the
// student typed is read back from the report, where the answer is kept as
// it was typed. Every step waits for what the window shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/report_files.h"
#include "support/window_manager.h"
#include "support/window_run_fixture.h"
#include "support/xvfb_display.h"

namespace qmtest {
namespace {

// Physical keys by their X keycodes (a PC keyboard under evdev), named by
// where they sit on a US keyboard.
namespace key {
constexpr const char* kCtrl = "37";
constexpr const char* kReturn = "36";
constexpr const char* kKeypadEnter = "104";
}  // namespace key

struct Layout {
  const char* layout;
  const char* variant = "";
  const char* option = "";
};

// Keycodes of the US letters, digits and a few signs, for typing a text on
// a US layout key by key.
std::string usKeycode(char c) {
  const std::string rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
  const int firstOfRow[] = {10, 24, 38, 52};
  if (c == ' ') return "65";
  for (int row = 0; row < 4; ++row) {
    const size_t at = rows[row].find(c);
    if (at != std::string::npos) return std::to_string(firstOfRow[row] + static_cast<int>(at));
  }
  return "";
}

// xdotool's words that type `text` (US letters) key by key, `delayMs` apart.
std::vector<std::string> usKeys(const std::string& text, int delayMs) {
  std::vector<std::string> words = {"key", "--delay", std::to_string(delayMs)};
  for (const char c : text) words.push_back(c == '\n' ? key::kReturn : usKeycode(c));
  return words;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

class WindowKeyboard : public WindowRunTest {
 protected:
  WindowKeyboard() = default;
  WindowKeyboard(int width, int height) : WindowRunTest(width, height) {}

  void SetUp() override {
    WindowRunTest::SetUp();
    if (IsSkipped()) return;
    if (!programOnPath("setxkbmap")) GTEST_SKIP() << "Skipped: setxkbmap is not installed (package x11-xkb-utils)";
  }

  // Gives the display `layout` (and a window manager with `managed`), then
  // starts the run and leaves its opening screen with a click.
  void startOn(const Layout& layout, const std::vector<std::string>& args, bool managed = false) {
    ASSERT_TRUE(display.setKeyboardLayout(layout.layout, layout.variant, layout.option)) << layout.layout;
    if (managed) {
      manager = std::make_unique<WindowManager>(display);
      ASSERT_EQ(manager->missing(), "");
      ASSERT_EQ(manager->failure(), "");
    }
    launch(args);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForSettledMessageScreen()) << "no opening screen\n" << program->output();
    display.xdotool({"mousemove", "--window", window, "500", "400", "click", "1"});
    ASSERT_TRUE(waitForMessageScreen(false)) << "the opening screen stayed\n" << program->output();
  }

  // Presses keys as xdotool's words say (keycodes, keydown, keyup, sleep for
  // the time a key is held).
  void press(const std::string& line) { display.xdotool(words(line)); }

  // Runs `keys` on the answer box and waits for them to show (the button
  // goes from SKIP! to SUBMIT!).
  void typeAnswer(const std::function<void()>& keys) {
    if (HasFatalFailure()) return;
    const std::string empty = button();
    keys();
    ASSERT_TRUE(waitForAreaChange(buttonArea(), empty)) << "the answer box took nothing\n" << program->output();
  }
  // Hands the answer in with Ctrl and `enter` (Return or the keypad's
  // Enter) and waits for the verdict page.
  void handIn(const char* enter = key::kReturn) {
    if (HasFatalFailure()) return;
    const std::string typed = button();
    display.xdotool({"keydown", key::kCtrl, "key", enter, "keyup", key::kCtrl});
    ASSERT_TRUE(waitForAreaChange(buttonArea(), typed)) << "nothing was handed in\n" << program->output();
  }
  // Leaves the verdict page of the last question and the closing screen;
  // the final report.
  std::string finishRun() {
    if (HasFatalFailure()) return {};
    clickButton("the verdict page stayed");
    EXPECT_TRUE(waitForMessageScreen(true)) << "no closing screen";
    EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
    return finalReport();
  }

  // A practice run of `exam` (one written question) on `layout`: the answer
  // typed with `keys` and handed in, the run ended, the layout back to US.
  // Its final report.
  std::string reportOfAnswerTyped(const Layout& layout, const std::string& keys,
                                  const std::string& exam = "[Q]Type it.\n[W]x\n");

  std::unique_ptr<WindowManager> manager;
};

// The practice run of one written question, its answer never right.
const std::vector<std::string> kPractice = {"exam.txt", "--writeReport", "--retryOff", "--shuffleQuestionsOff",
                                            "--shuffleOptionsOff"};

std::string WindowKeyboard::reportOfAnswerTyped(const Layout& layout, const std::string& keys,
                                                const std::string& exam) {
  writeExamAfresh(exam);
  startOn(layout, kPractice);
  if (HasFatalFailure()) return {};
  typeAnswer([&] { press(keys); });
  handIn();
  const std::string report = finishRun();
  program.reset();
  display.setKeyboardLayout("us");
  return report;
}

TEST_F(WindowKeyboard, TypedTextIsTheLayoutsOwnOncePerPress) {
  // AltGr with a key, dead keys, Compose; some keys held 0.3 s, as long as a
  // nervous student holds them, yet shorter than the system's key repeat.
  const struct {
    Layout layout;
    const char* keys;
    const char* typed;
  } cases[] = {
      {{"pt"},
       "keydown 108 key 11 keyup 108 keydown 108 key 26 keyup 108 key 51 key 38 key 47 "
       "keydown 108 keydown 11 sleep 0.3 keyup 11 keyup 108",
       "@€ãç@"},
      {{"br"}, "keydown 108 key 24 key 25 key 11 keyup 108 key 48 key 38 key 47", "/?²ãç"},
      {{"fr"},
       "keydown 108 keydown 19 sleep 0.3 keyup 19 key 11 key 17 key 26 key 13 key 14 key 15 key 20 key 21 key 25 "
       "keyup 108 key 34 key 26",
       "@~\\€{[|]}«ê"},
      {{"de"}, "keydown 108 key 24 key 26 key 94 key 35 key 20 keyup 108 key 21 key 26 key 34", "@€|~\\éü"},
      {{"us", "intl"}, "keydown 108 key 14 key 59 key 57 keyup 108 key 48 key 26", "€çñé"},
      {{"us", "", "compose:ralt"}, "key 108 key 48 key 26 key 108 key 32 key 26", "éœ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout.layout) + " " + c.layout.variant + " " + c.layout.option);
    const std::string report = reportOfAnswerTyped(c.layout, c.keys);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(report.find(std::string("\n -> ") + c.typed + "\n"), std::string::npos) << report;
  }
}

TEST_F(WindowKeyboard, AnAnswerKeepsItsAccentsAndMatchingStillIgnoresThem) {
  writeExam("[Q]Biggest city of Brazil?\n[W]São Paulo\n[Q]And of Germany?\n[W]Berlin\n");
  ASSERT_NO_FATAL_FAILURE(startOn({"pt"}, kPractice));
  // São Paulo with the dead tilde; Bérlin with the dead acute.
  typeAnswer([&] {
    press("keydown 50 key 39 keyup 50 key 51 key 38 key 32 key 65 keydown 50 key 33 keyup 50 key 38 key 30 key 46 "
          "key 32");
  });
  handIn();
  clickButton("the verdict page stayed");
  typeAnswer([&] { press("keydown 50 key 56 keyup 50 key 35 key 26 key 27 key 46 key 31 key 57"); });
  handIn();
  const std::string report = finishRun();
  EXPECT_NE(report.find("\nSão Paulo\nTotally Right Answer! (100%)"), std::string::npos) << report;
  EXPECT_NE(report.find("\nBérlin\nTotally Right Answer! (100%)"), std::string::npos) << report;
}

// Ctrl shortcuts by the letter on the key, each acting once per press
// however long it is held, with and without a window manager.
class WindowShortcuts : public WindowKeyboard, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    WindowKeyboard::SetUp();
    if (!IsSkipped() && GetParam() && !programOnPath("openbox")) GTEST_SKIP() << "Skipped: openbox is not installed";
  }
};

TEST_P(WindowShortcuts, GoByTheLettersOnTheKeysAndActOncePerPress) {
  const struct {
    Layout layout;
    const char* keys;
    const char* typed;
  } cases[] = {
      // AZERTY: a b, Ctrl+Z held 0.3 s undoes the b (Ctrl+W would have ended
      // the run), c; Ctrl+A, Ctrl+C, End; Ctrl+V held 0.8 s pastes once.
      {{"fr"},
       "key 24 key 56 keydown 37 keydown 25 sleep 0.3 keyup 25 keyup 37 key 54 "
       "keydown 37 key 24 key 54 keyup 37 key 115 keydown 37 keydown 55 sleep 0.8 keyup 55 keyup 37",
       "acac"},
      // QWERTZ: Ctrl+Z where Y sits undoes, and takes no GIF capture.
      {{"de"}, "key 38 key 56 keydown 37 keydown 29 sleep 0.12 keyup 29 keyup 37 key 54", "ac"},
      // Ctrl with the keypad's minus, held, is one size step: the answer
      // stays as typed.
      {{"us"}, "key 77 key 38 keydown 37 keydown 82 sleep 0.15 keyup 82 keyup 37 key 56", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout.layout);
    manager.reset();
    writeExamAfresh("[Q]Type it.\n[W]x\n");
    ASSERT_NO_FATAL_FAILURE(startOn(c.layout, kPractice, GetParam()));
    typeAnswer([&] { press(c.keys); });
    handIn();
    const std::string report = finishRun();
    EXPECT_NE(report.find(std::string("\n -> ") + c.typed + "\n"), std::string::npos) << report;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with("ScreenShot_")) << entry.path();
    program.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, WindowShortcuts, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithOpenbox" : "Alone";
                         });

TEST_F(WindowKeyboard, KeypadDigitsAndEnterAndTheKeyThatTypesADigitActAsTheTopRow) {
  const struct {
    const char* what;
    Layout layout;
    const char* chooseTwo;
    const char* enter;
  } cases[] = {
      {"the keypad, Num Lock on", {"us"}, "key 77 key 88", key::kKeypadEnter},
      {"Shift with AZERTY's 2", {"fr"}, "keydown 50 key 11 keyup 50", key::kReturn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeExamAfresh("[Q]1+1?\n[0]1\n[1]2\n[0]3\n[Q]Type ok.\n[W]ok\n");
    ASSERT_NO_FATAL_FAILURE(startOn(c.layout, kPractice));
    const std::string skip = button();
    press(c.chooseTwo);
    ASSERT_TRUE(waitForAreaChange(buttonArea(), skip)) << "option 2 was not chosen\n" << program->output();
    const std::string submit = button();
    press(std::string("key ") + c.enter);
    ASSERT_TRUE(waitForAreaChange(buttonArea(), submit)) << "nothing was handed in\n" << program->output();
    clickButton("the verdict page stayed");
    // "ok", typed key by key where the layout puts o and k.
    typeAnswer([&] { press("key 32 key 45"); });
    handIn(c.enter);
    const std::string report = finishRun();
    EXPECT_NE(report.find("2/2 done (2/2 right)"), std::string::npos) << report;
  }
}

// Ctrl shortcuts on layouts whose active group types no Latin letters: by
// the Latin letter on the key in the layout's Latin group, or by the key's
// place where the layout has none; a layout set while the run goes on
// counts from then on. Typing, undo (Ctrl+Z), select all, copy, End, paste,
// then Enter to hand in; on the choice page after it the help (Ctrl+H, on and
// off again), a still (Ctrl+P) and the quit (Ctrl+W) of a practice run.
TEST_F(WindowKeyboard, ShortcutsGoByTheLatinLetterOfTheKeyOnEveryLayout) {
  // The keycodes of Z, A and W in the layout's Latin group (US places).
  struct Letters {
    const char* z = "52";
    const char* a = "38";
    const char* w = "25";
  };
  const struct {
    Layout layout;
    Layout during;  // set once the run is on its first question; empty: none
    Letters letters;
    const char* typed;
  } cases[] = {
      {{"ru,us"}, {""}, {}, "йсйс"},
      {{"gr"}, {""}, {}, ";ψ;ψ"},
      {{"us"}, {"ru,us"}, {}, "йсйс"},
      // The Latin group is French: by their places Ctrl+Z would be Ctrl+W,
      // which ends the run.
      {{"ru,fr"}, {""}, {"25", "24", "52"}, "йсйс"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout.layout) + " then " + c.during.layout);
    writeExamAfresh("[Q]Type it.\n[W]x\n[Q]Pick.\n[1]yes\n[0]no\n");
    ASSERT_NO_FATAL_FAILURE(startOn(c.layout, kPractice));
    if (*c.during.layout != '\0') {
      ASSERT_TRUE(display.setKeyboardLayout(c.during.layout));
    }
    const std::string ctrl = "keydown 37 key ";
    // q (й, ;), b (и, β), Ctrl+Z, c (с, ψ), Ctrl+A, Ctrl+C, End, Ctrl+V.
    typeAnswer([&] {
      press("key 24 key 56 " + ctrl + c.letters.z + " keyup 37 key 54 " + ctrl + c.letters.a +
            " key 54 keyup 37 key 115 " + ctrl + "55 keyup 37");
    });
    handIn();
    clickButton("the verdict page stayed");
    settledButton();
    const SDL_Rect corner{2, 2, 4, 4};
    const std::string page = windowArea(corner);
    press(ctrl + "43 keyup 37");  // Ctrl+H
    ASSERT_TRUE(waitForAreaChange(corner, page)) << "no help\n" << program->output();
    press(ctrl + "43 keyup 37");
    ASSERT_TRUE(waitUntil([&] { return windowArea(corner) == page; })) << "the help stayed";
    const SDL_Rect toasts{size.x - 200, size.y - 12, 200, 12};
    const std::string noToast = windowArea(toasts);
    // Ctrl+P, held until the notice that the still is being taken shows (a
    // capture watches the keys held, as a frame finds them).
    ASSERT_TRUE(holdKeysUntil({key::kCtrl, "33"}, [&] { return windowArea(toasts) != noToast; }))
        << "no still\n" << program->output();
    ASSERT_TRUE(waitUntil([&] {
      for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("ScreenShot_")) return true;
      return false;
    }));
    press(ctrl + c.letters.w + " keyup 37");  // Ctrl+W: a practice run ends
    EXPECT_TRUE(waitForMessageScreen(true)) << "no closing screen";
    EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
    const std::string report = finalReport();
    EXPECT_NE(report.find(std::string("\n -> ") + c.typed + "\n"), std::string::npos) << report;
    program.reset();
    display.setKeyboardLayout("us");
  }
}

// An option is chosen by the digit its key types, with or without Shift,
// never by the key's place: on Programmer Dvorak the key that types "("
// (Shift: 1) chooses option 1, the one that types "[" (Shift: 7) option 7,
// and "&" (Shift: "%") none.
TEST_F(WindowKeyboard, AnOptionIsChosenByTheDigitItsKeyTypes) {
  writeExam("[Q]Pick.\n[1]one\n[0]two\n[0]three\n[0]four\n[0]five\n[0]six\n[0]seven\n[0]eight\n");
  ASSERT_NO_FATAL_FAILURE(startOn({"us", "dvp"}, kPractice));
  const std::string skip = button();
  press("key 14");
  ASSERT_TRUE(waitForAreaChange(buttonArea(), skip)) << "option 1 was not chosen\n" << program->output();
  press("key 11 key 10 key 36");
  ASSERT_TRUE(waitForTemporaryReport("1/1 done")) << program->output();
  const std::string report = finishRun();
  EXPECT_NE(report.find("\n7. seven Wrong!\n"), std::string::npos) << report;
}

// One help, which F1 and Ctrl+H both open and close.
TEST_F(WindowKeyboard, F1AndCtrlHOpenAndCloseTheOneHelp) {
  writeExam("[Q]Type it.\n[W]x\n");
  ASSERT_NO_FATAL_FAILURE(startOn({"us"}, kPractice));
  const SDL_Rect corner{2, 2, 4, 4};
  const std::string page = windowArea(corner);
  for (const auto& [open, close] : {std::pair{"key 67", "keydown 37 key 43 keyup 37"},
                                    std::pair{"keydown 37 key 43 keyup 37", "key 67"}}) {
    press(open);
    ASSERT_TRUE(waitForAreaChange(corner, page)) << "no help after " << open;
    press(close);
    ASSERT_TRUE(waitUntil([&] { return windowArea(corner) == page; })) << close << " left the help up";
  }
  typeAnswer([&] { press("key 53"); });
  handIn();
  finishRun();
}

// The answer box's own keys as a laptop and a keypad without Num Lock give
// them, and a pending accent that a Backspace cancels.
TEST_F(WindowKeyboard, EditingKeysOfLaptopsKeypadsAndPendingAccents) {
  // The first column of the answer box, which shows the first letter's size.
  // The caret never reaches it once a letter is typed: what it shows is
  // settled from the frame that shows the first letter (the one that changes
  // the button), however many of the letters after it are drawn yet.
  const SDL_Rect firstCell{10, 84, 15, 40};
  const struct {
    const char* what;
    Layout layout;
    const char* keys;
    const char* typed;
  } cases[] = {
      // a b c, Home, x, End, y, Left, z on the keypad (Num Lock off).
      {"the keypad without Num Lock", {"us"}, "key 38 key 56 key 54 key 79 key 53 key 87 key 29 key 83 key 52",
       "xabczy"},
      {"a dead tilde, then Backspace", {"pt"}, "key 38 key 56 key 51 key 22 key 54", "abc"},
      {"Compose, then Backspace", {"us", "", "compose:ralt"}, "key 38 key 56 key 108 key 22 key 54", "abc"},
      {"Compose e, then Backspace", {"us", "", "compose:ralt"}, "key 38 key 56 key 108 key 26 key 22 key 54",
       "abc"},
      {"Backspace with nothing pending", {"pt"}, "key 38 key 56 key 22 key 54", "ac"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string report = reportOfAnswerTyped(c.layout, c.keys);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(report.find(std::string("\n -> ") + c.typed + "\n"), std::string::npos) << report;
  }
  // Ctrl with the main row's "=" and "-" (a laptop's zoom keys): one size
  // step up, and back.
  writeExamAfresh("[Q]Type it.\n[W]x\n");
  ASSERT_NO_FATAL_FAILURE(startOn({"us"}, kPractice));
  typeAnswer([&] { press("key 38 key 56 key 54"); });
  const std::string before = windowArea(firstCell);
  press("keydown 37 key 21 keyup 37");
  ASSERT_TRUE(waitForAreaChange(firstCell, before)) << "Ctrl with = made the answer no larger";
  press("keydown 37 key 20 keyup 37");
  EXPECT_TRUE(waitUntil([&] { return windowArea(firstCell) == before; })) << "Ctrl with - did not make it smaller";
  handIn();
  finishRun();
}

// A no-break space (AltGr+Space, where the layout's option puts it) is
// judged as a blank, and the report keeps it as typed.
TEST_F(WindowKeyboard, ANoBreakSpaceIsJudgedAsABlankAndKeptAsTyped) {
  const std::string report = reportOfAnswerTyped({"pt", "", "nbsp:level3"},
                                                  "key 38 keydown 108 key 65 keyup 108 key 56", "[Q]Type it.\n[W]a b\n");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(report.find("\na\xc2\xa0" "b\nTotally Right Answer! (100%)"), std::string::npos) << report;
}

// A lab's screens: the window alone on 1024 x 768, and in a desktop's
// window manager on 800 x 600.
struct Screen {
  int width, height;
  bool managed;
};

void PrintTo(const Screen& screen, std::ostream* out) {
  *out << screen.width << "x" << screen.height << (screen.managed ? " with openbox" : " alone");
}

class WindowKeysOnScreens : public WindowKeyboard, public ::testing::WithParamInterface<Screen> {
 protected:
  WindowKeysOnScreens() : WindowKeyboard(GetParam().width, GetParam().height) {}
  void SetUp() override {
    WindowKeyboard::SetUp();
    if (!IsSkipped() && GetParam().managed && !programOnPath("openbox"))
      GTEST_SKIP() << "Skipped: openbox is not installed";
  }
  void startOnUs() { startOn({"us"}, kPractice, GetParam().managed); }
};

INSTANTIATE_TEST_SUITE_P(Lab, WindowKeysOnScreens, ::testing::Values(Screen{1024, 768, false}, Screen{800, 600, true}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.managed ? "WithOpenbox" : "Alone");
                         });

// Presses as short and as close together as fast typing makes them, on a US
// keyboard: each acts once, in the order made.
TEST_P(WindowKeysOnScreens, EveryPressActsOnceInOrderHoweverShort) {
  writeExam("[Q]Name two layers.\n[W]none\n[Q]Which?\n[0]a\n[0]b\n[1]c\n");
  ASSERT_NO_FATAL_FAILURE(startOnUs());
  typeAnswer([&] {
    display.xdotool(usKeys("data-link\nnetwork\nl1\nx\n", 5));
    // Up five times, each held 80 ms and 250 ms apart, from the empty last
    // line to the first; a Backspace held 15 ms, then a letter.
    for (int up = 0; up < 5; ++up) press("keydown 111 sleep 0.08 keyup 111 sleep 0.25");
    press("key 115 keydown 22 sleep 0.015 keyup 22 key 58");
  });
  handIn();
  clickButton("the verdict page stayed");
  // Option 3 pressed three times 150 ms apart (chosen, then not, then
  // chosen), and Return right after.
  press("keydown 12 sleep 0.06 keyup 12 sleep 0.09 keydown 12 sleep 0.06 keyup 12 sleep 0.09 key 12 key 36");
  ASSERT_TRUE(waitForTemporaryReport("2/2 done")) << program->output();
  const std::string report = finishRun();
  EXPECT_NE(report.find("\n -> data-linm\n -> network\n -> l1\n -> x\n"), std::string::npos) << report;
  EXPECT_NE(report.find("1/2 right"), std::string::npos) << report;
}

TEST_P(WindowKeysOnScreens, KeysTypedUnderTheHelpDoNotReachTheAnswerBelowIt) {
  writeExam("[Q]Type ok.\n[W]ok\n");
  ASSERT_NO_FATAL_FAILURE(startOnUs());
  const std::string corner = windowArea(SDL_Rect{2, 2, 4, 4});
  press("key 67");  // F1
  ASSERT_TRUE(waitForAreaChange(SDL_Rect{2, 2, 4, 4}, corner)) << "no help";
  display.xdotool(usKeys("abc\n", 20));
  const std::string help = windowArea(SDL_Rect{2, 2, 4, 4});
  press("key 67");
  ASSERT_TRUE(waitForAreaChange(SDL_Rect{2, 2, 4, 4}, help)) << "the help stayed";
  typeAnswer([&] { display.xdotool(usKeys("ok", 20)); });
  handIn();
  const std::string report = finishRun();
  EXPECT_NE(report.find("\nok\nTotally Right Answer! (100%)"), std::string::npos) << report;
}

// A selection is dropped by a caret moved without Shift; in an exam a
// Return after End starts a new line instead of replacing the selection.
TEST_P(WindowKeysOnScreens, ACaretMovedWithoutShiftDropsTheSelection) {
  writeExam("[Q]Type it.\n[W]x\n");
  ASSERT_NO_FATAL_FAILURE(startOnUs());
  typeAnswer([&] {
    display.xdotool(usKeys("hello world", 10));
    press("keydown 50 key 110 keyup 50 key 115");  // Shift+Home, End
    display.xdotool(usKeys("\npwd", 10));
    press("keydown 50 key 110 keyup 50 key 114 key 114");  // Shift+Home, Right, Right
    press("keydown 50 key 10 keyup 50");  // !
  });
  handIn();
  const std::string report = finishRun();
  EXPECT_NE(report.find("\n -> hello world\n -> pw!d\n"), std::string::npos) << report;
}

}  // namespace
}  // namespace qmtest
