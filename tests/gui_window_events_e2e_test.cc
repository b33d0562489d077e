// The window's events end to end: the key that closes a screen, keys tapped
// too quickly for a frame to see them down, signals, the window manager's
// close requests, a window that another program destroys, a pointer that
// rests in the window as it opens, and what the closing screen says of the
// report. The real program on
// a private X server (Xvfb), with a window manager (openbox) where one is
// needed, driven through xdotool; every step waits for what the program
// shows (a pixel, a picture, a line, a file) before the next.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "security/run_once_markers.h"
#include "support/process.h"
#include "support/report_files.h"
#include "support/temp_dir.h"
#include "support/window_manager.h"
#include "support/window_run_fixture.h"
#include "support/xvfb_display.h"
#include "util/files.h"

namespace qmtest {
namespace {

using std::chrono::milliseconds;

// Inside the window (1024 x 768): the first option under a one-line
// question.
constexpr int kFirstOptionX = 30;
constexpr int kFirstOptionY = 62 + 10;

class WindowEvents : public WindowRunTest {
 protected:
  // Starts the program and waits for its opening screen.
  void start(std::vector<std::string> args, const std::map<std::string, std::string>& environment = {}) {
    launch(std::move(args), environment);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForMessageScreen(true)) << "no opening screen\n" << program->output();
  }

  void clickAt(int x, int y) {
    display.xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
  }

  // Closes the opening screen with a click and waits for the first question.
  void dismissOpeningScreen() {
    ASSERT_TRUE(waitForSettledMessageScreen()) << "no opening screen\n" << program->output();
    clickAt(500, 400);
    ASSERT_TRUE(waitForMessageScreen(false)) << "the opening screen stayed\n" << program->output();
  }
  // Two questions whose first options are right, in a fresh folder, run with
  // reports (in exam mode with `exam`) past the opening screen.
  void startTwoQuestionsAfresh(bool exam) {
    writeExamAfresh("[Q]2+2?[1]4[0]5\n[Q]3+3?[1]6[0]7\n");
    std::vector<std::string> args = {"exam.txt", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff"};
    if (exam) args.push_back("--examMode");
    ASSERT_NO_FATAL_FAILURE(start(args));
    dismissOpeningScreen();
  }
  // Chooses the first option, hands it in, waits for the temporary report
  // that holds its verdict and leaves the verdict page.
  void answerWithTheFirstOption() {
    clickAndWatchButton(kFirstOptionX, kFirstOptionY, "the first option was not chosen");
    if (HasFatalFailure()) return;
    const size_t before = temporaryReportWrites();
    clickButton("no verdict page");  // SUBMIT!
    ASSERT_TRUE(waitUntil([&] { return temporaryReportWrites() > before; })) << program->output();
    leaveTheVerdictPage();
  }
  void leaveTheVerdictPage() { clickButton("the verdict page stayed"); }  // NEXT!

  // How often the enciphered temporary report has been written (its size
  // grows with every question).
  size_t temporaryReportWrites() const { return reportIn(dir.path(), true, true).size(); }
  // Another program destroys the window of an exam (xdotool windowclose):
  // the run ends as when its display goes away, saying so, with the
  // temporary report of the question answered and no final report. Before
  // that, a still taken in the exam is readable by the student only.
  void destroyTheWindowOfAnExam() {
    writeExam("[Q]2+2?[1]4[0]5\n[Q]3+3?[1]6[0]7\n");
    ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--examMode", "--shuffleQuestionsOff", "--shuffleOptionsOff"}));
    ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
    ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
    const auto still = [this]() -> std::string {
      for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("ScreenShot_") && name.ends_with(".png")) return entry.path().string();
      }
      return {};
    };
    // The chord, held until the toast that the still is being taken shows;
    // the still is written as the chord is let go.
    const SDL_Rect toasts{size.x - 200, size.y - 12, 200, 12};
    const std::string noToast = windowArea(toasts);
    ASSERT_TRUE(holdKeysUntil({"ctrl", "p"}, [&] { return windowArea(toasts) != noToast; })) << program->output();
    ASSERT_TRUE(waitUntil([&] { return !still().empty(); })) << program->output();
    struct stat st {};
    ASSERT_TRUE(waitUntil([&] { return stat(still().c_str(), &st) == 0 && st.st_size > 0; }));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    display.xdotool({"windowclose", window});
    EXPECT_EQ(finish(), 1) << program->output();
    const std::string& out = program->output();
    EXPECT_NE(out.find("The window was closed by another program: the run ends here."), std::string::npos) << out;
    EXPECT_EQ(out.find("X Error of failed request"), std::string::npos) << out;
    EXPECT_FALSE(reportIn(dir.path(), true, true).empty()) << "no temporary report";
    EXPECT_TRUE(reportIn(dir.path(), false, true).empty()) << "a final report";
  }
};

TEST_F(WindowEvents, TheKeyThatClosesTheOpeningScreenIsNotTypedIntoTheFirstAnswer) {
  writeExam("[Q]Type pwd here.\n[W]pwd\n");
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--retryOff"}));
  // A key that types a letter closes the opening screen.
  ASSERT_TRUE(holdKeysUntil({"x"}, [&] { return !messageScreenShown(); })) << "the opening screen stayed";
  const std::string empty = button();
  display.xdotool({"type", "--delay", "40", "pwd"});
  ASSERT_TRUE(waitForAreaChange(kButton, empty)) << "the answer box took nothing";
  const std::string typed = button();
  ASSERT_TRUE(holdKeysUntil({"ctrl", "Return"}, [&] { return button() != typed; })) << "no verdict page";
  ASSERT_NO_FATAL_FAILURE(leaveTheVerdictPage());
  const std::string report = temporaryReport();
  EXPECT_NE(report.find("Totally Right Answer! (100%)"), std::string::npos) << report;
  EXPECT_EQ(report.find("xpwd"), std::string::npos) << report;
  ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
}

TEST_F(WindowEvents, TheSpaceThatClosesTheOpeningScreenDoesNotSkipTheFirstCard) {
  writeExam("[Q]Capital of France?[1]Paris[0]Rome\n[Q]Capital of Italy?[1]Rome[0]Paris\n");
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--mentalMode", "--shuffleQuestionsOff", "--shuffleOptionsOff"}));
  ASSERT_TRUE(holdKeysUntil({"space"}, [&] { return !messageScreenShown(); })) << "the opening screen stayed";
  // Four cards, a key each: the question and the answer of each question.
  ASSERT_NO_FATAL_FAILURE(leaveCardsWithAKey(1, 3));
  EXPECT_TRUE(windowStillOpen()) << "the cards ended a card early\n" << program->output();
  EXPECT_EQ(finishWithKeys({"a"}), 0) << program->output();
  EXPECT_NE(program->output().find("Finito!"), std::string::npos) << program->output();
}

// Pressed and let go again with nothing between the two events: the frame
// that looks finds the key up, yet the press counts.
TEST_F(WindowEvents, QuickTapsChooseAndHandIn) {
  writeExam("[Q]2+2?[1]4[0]5[0]6\n[Q]Type pwd here.\n[W]pwd\n");
  ASSERT_NO_FATAL_FAILURE(
      start({"exam.txt", "--writeReport", "--retryOff", "--shuffleQuestionsOff", "--shuffleOptionsOff"}));
  ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
  const auto quickTap = [&](const std::string& keys) { display.xdotool({"key", "--delay", "0", keys}); };

  const std::string question = display.screen();
  ASSERT_FALSE(question.empty());
  quickTap("1");
  ASSERT_TRUE(waitForScreenChange(question)) << "the digit chose nothing";
  const std::string chosen = display.screen();
  ASSERT_FALSE(chosen.empty());
  quickTap("Return");
  ASSERT_TRUE(waitForScreenChange(chosen)) << "Return handed nothing in";
  ASSERT_NO_FATAL_FAILURE(leaveTheVerdictPage());

  const std::string empty = button();
  display.xdotool({"type", "--delay", "40", "pwd"});
  ASSERT_TRUE(waitForAreaChange(kButton, empty)) << "the answer box took nothing";
  const std::string typed = button();
  quickTap("ctrl+Return");
  ASSERT_TRUE(waitForAreaChange(kButton, typed)) << "Ctrl+Return handed nothing in";
  ASSERT_NO_FATAL_FAILURE(leaveTheVerdictPage());
  const std::string report = temporaryReport();
  EXPECT_NE(report.find("Right Answer!!!"), std::string::npos) << report;
  EXPECT_NE(report.find("Totally Right Answer! (100%)"), std::string::npos) << report;
  ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  EXPECT_NE(program->output().find("2/2 done (2/2 right)"), std::string::npos) << program->output();
}

TEST_F(WindowEvents, SignalsEndARunAsInTheTerminal) {
  const struct {
    const char* what;
    bool exam;
    int signal;
    bool afterFirstQuestion;
    bool ends;
  } cases[] = {
      {"Ctrl+C in practice", false, SIGINT, false, true},
      {"SIGTERM in practice", false, SIGTERM, true, true},
      {"SIGTERM in an exam", true, SIGTERM, true, true},
      {"SIGHUP in an exam", true, SIGHUP, true, true},
      {"Ctrl+C in an exam", true, SIGINT, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startTwoQuestionsAfresh(c.exam));
    if (c.afterFirstQuestion) {
      ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
    }
    ASSERT_TRUE(program->sendSignal(c.signal));
    if (c.ends) {
      EXPECT_EQ(finish(), -1) << program->output();
      EXPECT_EQ(program->terminatingSignal(), c.signal) << program->output();
      // The run so far stays for the examiner.
      if (c.afterFirstQuestion) {
        EXPECT_FALSE(reportIn(dir.path(), true, true).empty());
      }
    } else {
      ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
      ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
      EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
      EXPECT_NE(program->output().find("2/2 done (2/2 right)"), std::string::npos) << program->output();
    }
    program.reset();
  }
}

// Ctrl+C and Ctrl+\ typed into the terminal that started an exam: the
// terminal turns them into SIGINT and SIGQUIT for the program, which starts
// with their default actions, as a shell starts it. The exam goes on, on
// whatever page they came.
TEST_F(WindowEvents, CtrlCAndCtrlBackslashFromTheTerminalDoNothingInAnExam) {
  enum Page { kOpeningScreen, kQuestion, kVerdictPage };
  const struct {
    const char* what;
    const char* keys;
    const char* echo;  // what the terminal shows of them
    bool forcedByTheFile;  // [CONFIG] examMode=1, else --examMode
    Page page;
  } cases[] = {
      {"Ctrl+C on the opening screen, exam forced by the file", "\x03", "^C", true, kOpeningScreen},
      {"Ctrl+\\ on the opening screen, exam forced by the file", "\x1c", "^\\", true, kOpeningScreen},
      {"Ctrl+C on a question, exam forced by the file", "\x03", "^C", true, kQuestion},
      {"Ctrl+\\ on a verdict page, exam forced by the file", "\x1c", "^\\", true, kVerdictPage},
      {"Ctrl+C on a question, --examMode", "\x03", "^C", false, kQuestion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeExamAfresh(std::string(c.forcedByTheFile ? "[CONFIG]examMode=1[/CONFIG]\n" : "") +
              "[Q]2+2?[1]4[0]5\n[Q]3+3?[1]6[0]7\n");
    std::vector<std::string> args = {"exam.txt", "--shuffleQuestionsOff", "--shuffleOptionsOff"};
    if (!c.forcedByTheFile) args.push_back("--examMode");
    ASSERT_NO_FATAL_FAILURE(start(args));
    if (c.page != kOpeningScreen) {
      ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
    }
    if (c.page == kVerdictPage) {
      clickAndWatchButton(kFirstOptionX, kFirstOptionY, "the first option was not chosen");
      clickButton("no verdict page");
    }
    const size_t mark = program->output().size();
    program->send(c.keys);
    // The terminal has taken the keys, and signalled the program, once it echoes them.
    ASSERT_TRUE(program->waitFor(c.echo, mark)) << program->output();
    if (c.page == kOpeningScreen) {
      ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
    }
    if (c.page == kVerdictPage) {
      ASSERT_NO_FATAL_FAILURE(leaveTheVerdictPage());
    } else {
      ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
    }
    ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
    ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
    EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
    EXPECT_NE(program->output().find("2/2 done (2/2 right)"), std::string::npos) << program->output();
    EXPECT_NE(finalReport().find("2/2 done (2/2 right)"), std::string::npos);
    program.reset();
  }
}

TEST_F(WindowEvents, ARunWhoseDisplayGoesAwayEndsAndLeavesItsTemporaryReport) {
  writeExam("[Q]2+2?[1]4[0]5\n[Q]3+3?[1]6[0]7\n");
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--examMode", "--shuffleQuestionsOff", "--shuffleOptionsOff"}));
  ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
  ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
  display.stop();
  EXPECT_EQ(finish(), 1) << program->output();
  // The X library's last line: which of its two it writes depends on whether
  // it was writing to the server or reading from it when the server went.
  const std::string& out = program->output();
  EXPECT_TRUE(out.find("XIO:") != std::string::npos ||
              out.find("X connection to " + display.name() + " broken") != std::string::npos)
      << out;
  EXPECT_FALSE(reportIn(dir.path(), true, true).empty());
}

// The temporary report holds an answer as soon as its verdict is decided:
// a run cut while the verdict page shows loses nothing, on the first
// question too.
TEST_F(WindowEvents, ARunCutOnAVerdictPageHasThatAnswerInItsTemporaryReport) {
  const struct {
    const char* what;
    bool exam;
    int signal;  // 0: the X server goes
  } cases[] = {
      {"SIGHUP in practice", false, SIGHUP},
      {"SIGTERM in practice", false, SIGTERM},
      {"SIGHUP in an exam", true, SIGHUP},
      {"the display gone in practice (last: the display stays gone)", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startTwoQuestionsAfresh(c.exam));
    clickAndWatchButton(kFirstOptionX, kFirstOptionY, "the first option was not chosen");
    clickButton("no verdict page");  // SUBMIT!, and the verdict page shows
    if (c.signal != 0) {
      ASSERT_TRUE(program->sendSignal(c.signal));
    } else {
      display.stop();
    }
    EXPECT_NE(finish(), 0) << program->output();
    if (c.exam) {
      // In an exam only its enciphered form is written.
      EXPECT_FALSE(reportIn(dir.path(), true, true).empty());
    } else {
      EXPECT_NE(temporaryReport().find("1/2 done (1/2 right)"), std::string::npos) << temporaryReport();
    }
    program.reset();
  }
}

class WindowEventsWithAWindowManager : public WindowEvents {
 protected:
  void SetUp() override {
    WindowEvents::SetUp();
    if (IsSkipped()) return;
    manager = std::make_unique<WindowManager>(display);
    if (!manager->missing().empty()) GTEST_SKIP() << "Skipped: " << manager->missing();
    ASSERT_EQ(manager->failure(), "");
  }

  // The frame's close button, right of the title (openbox's own theme).
  void clickCloseButton() {
    display.xdotool({"mousemove", std::to_string(origin.x + 1024 - 10), std::to_string(origin.y - 10), "click", "1"});
  }
  void altF4() { display.xdotool({"key", "alt+F4"}); }

  std::unique_ptr<WindowManager> manager;
};

TEST_F(WindowEventsWithAWindowManager, ClosingTheWindowEndsAPracticeRun) {
  const struct {
    const char* what;
    bool button;
  } cases[] = {{"the close button", true}, {"Alt+F4", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeExam("[Q]2+2?[1]4[0]5\n[Q]3+3?[1]6[0]7\n");
    ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff"}));
    ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
    const auto close = [&] { c.button ? clickCloseButton() : altF4(); };
    close();  // as Ctrl+W: the run ends, and its closing screen shows
    ASSERT_TRUE(program->waitFor("Report saved as", 0, milliseconds(20000)).has_value()) << program->output();
    ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
    close();  // the closing screen goes
    EXPECT_EQ(finish(), 0) << program->output();
    EXPECT_NE(program->output().find("Total Points: 0%"), std::string::npos) << program->output();
    EXPECT_NE(program->output().find("Bye Bye!!!"), std::string::npos) << program->output();
    program.reset();
  }
}

// Refused, each close says in the window's corner how an exam ends.
TEST_F(WindowEventsWithAWindowManager, ClosingTheWindowIsRefusedInAnExam) {
  writeExam("[Q]2+2?[1]4[0]5\n[Q]3+3?[1]6[0]7\n");
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--examMode", "--shuffleQuestionsOff", "--shuffleOptionsOff"}));
  ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
  settledButton();
  const SDL_Rect notices{size.x - 300, size.y - 12, 300, 12};
  const std::string none = windowArea(notices);
  const SDL_Rect corner{2, 2, 4, 4};
  const std::string page = windowArea(corner);
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "the close button" : "Alt+F4");
    if (button) {
      clickCloseButton();
      // Back over the question, which the help covered while the pointer was
      // on the frame.
      display.xdotool({"mousemove", "--window", window, "500", "400"});
    } else {
      altF4();
    }
    ASSERT_TRUE(waitUntil([&] { return windowArea(corner) == page && windowArea(notices) != none; }))
        << "no word of how an exam ends\n" << program->output();
    ASSERT_TRUE(waitUntil([&] { return windowArea(notices) == none; })) << "the notice stayed";
  }
  ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
  ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
  ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  EXPECT_NE(program->output().find("2/2 done (2/2 right)"), std::string::npos) << program->output();
}

// Another program's window takes the keyboard, as when the student clicks
// on it, and the pointer comes back over the exam without a click: the
// question shows again at once (the help covers it only while the pointer
// is away), and the report still has the leave.
TEST_F(WindowEventsWithAWindowManager, AnExamWindowWithoutTheKeyboardShowsItsQuestionUnderThePointer) {
  writeExam("[Q]2+2?[1]4[0]5\n");
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--examMode", "--cheaterReports", "--retryOff", "--shuffleOptionsOff"}));
  ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
  const SDL_Rect spot{size.x - 60, size.y - 60, 20, 20};  // bare background
  const auto pointAtSpot = [&] {
    display.xdotool({"mousemove", std::to_string(origin.x + spot.x + 10), std::to_string(origin.y + spot.y + 10)});
  };
  pointAtSpot();
  const std::string question = windowArea(spot);
  {
    RunOptions options;
    options.environment["DISPLAY"] = display.name();
    PtyProcess other({"/usr/bin/env", "xev"}, options);
    const std::string otherWindow = display.findWindow("Event Tester");
    ASSERT_FALSE(otherWindow.empty()) << "xev showed no window";
    ASSERT_TRUE(waitUntil([&] { return display.xdotool({"getactivewindow"}).out.find(otherWindow) == 0; }))
        << "the other window never got the keyboard";
    // The pointer away from the exam: the help covers it.
    display.xdotool({"mousemove", std::to_string(display.width() - 5), std::to_string(display.height() - 5)});
    ASSERT_TRUE(waitForAreaChange(spot, question)) << "the help did not cover the question";
    // Back over it, no click: the question again.
    pointAtSpot();
    EXPECT_TRUE(waitUntil([&] { return windowArea(spot) == question; })) << "the help stayed over the question";
  }  // the other window goes, and the exam gets the keyboard back
  ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
  ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  const std::string report = finalReport();
  EXPECT_NE(report.find("Exited the Window."), std::string::npos) << report;
  EXPECT_NE(report.find("Entered the Window, out "), std::string::npos) << report;
}

TEST_F(WindowEvents, APointerRestingInTheWindowAsItOpensHasNotLeftIt) {
  writeExam("[Q]2+2?[1]4[0]5\n");
  // Where the first option will be (the window opens at 100, 100), before
  // the window is there; it does not move until the option is chosen.
  display.xdotool({"mousemove", std::to_string(100 + kFirstOptionX), std::to_string(100 + kFirstOptionY)});
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--examMode", "--cheaterReports", "--retryOff", "--shuffleOptionsOff"}));
  ASSERT_EQ(origin.x, 100);
  ASSERT_EQ(origin.y, 100);
  ASSERT_TRUE(holdKeysUntil({"space"}, [&] { return !messageScreenShown(); })) << "the opening screen stayed";
  const std::string skip = settledButton();  // an option takes no click before
  display.xdotool({"click", "1"});  // where the pointer rests
  ASSERT_TRUE(waitForAreaChange(kButton, skip)) << "the click chose nothing";
  clickButton("no verdict page");  // SUBMIT!
  ASSERT_NO_FATAL_FAILURE(leaveTheVerdictPage());
  ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  const std::string report = finalReport();
  EXPECT_NE(report.find("Right Answer!!!"), std::string::npos) << report;
  EXPECT_EQ(report.find("Window Info:"), std::string::npos) << report;
}

// The closing screen says what the terminal behind it says of the final
// report (where it went, or that it went nowhere; in an exam whose report was
// saved, that both files go to the examiner), above the closing text, whose
// grade carries no gain of the last question.
TEST_F(WindowEvents, TheClosingScreenSaysWhereTheReportWentAndGivesTheGradeAlone) {
  // The screen's text lines, 21 pixels apart from 3 down, from 7 in: whether
  // one shows any letter, and how far right its letters reach.
  const auto lineText = [this](const std::string& picture, int line) {
    int end = 0;
    for (int y = 3 + 21 * line; y < 3 + 21 * (line + 1); ++y) {
      for (int x = 7; x < size.x - 30; ++x) {
        const long colour = XvfbDisplay::pixelIn(picture, origin.x + x, origin.y + y);
        if (colour >= 0 && (colour & 0xff) > 0x80 && ((colour >> 8) & 0xff) > 0x80 && (colour >> 16) > 0x80)
          end = std::max(end, x);
      }
    }
    return end;
  };
  enum class Reports { kBeside, kHome, kNowhere };
  const struct {
    const char* what;
    Reports reports;
    const char* said;  // on standard output and on the closing screen
    int linesAbove;    // the fewest lines of it: the report's (two at least), the reminder
    int status;
  } cases[] = {
      {"beside the exam", Reports::kBeside, "Report saved as \"course/exam.txt.", 3, 0},
      {"at home", Reports::kHome, "Report saved as \"", 3, 0},
      // The places tried, then whom to call.
      {"nowhere", Reports::kNowhere, "The report couldn't be saved as \"course/exam.txt.2", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.file("course"));
    dir.write("course/exam.txt", "[Q]2+2?[1]4[0]5\n");
    std::map<std::string, std::string> environment;
    if (c.reports == Reports::kNowhere)
      environment = {{"HOME", dir.file("no-home")}, {"TMPDIR", dir.file("no-tmp")}};
    ASSERT_NO_FATAL_FAILURE(start({"course/exam.txt", "--examMode", "--shuffleOptionsOff"}, environment));
    ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
    // The exam's folder goes while the question is open.
    if (c.reports != Reports::kBeside) std::filesystem::remove_all(dir.file("course"));
    clickAndWatchButton(kFirstOptionX, kFirstOptionY, "the first option was not chosen");
    clickButton("no verdict page");  // SUBMIT!
    clickButton("the verdict page stayed");  // NEXT!
    if (c.reports != Reports::kBeside) {
      // Said as it happens, over the page after the verdict: where the
      // reports now go, or that they go nowhere and whom to call.
      const char* notice = c.reports == Reports::kHome ? "so the reports now go to" : "Call the teacher now";
      ASSERT_TRUE(program->waitFor(notice, 0, milliseconds(20000)).has_value()) << program->output();
      ASSERT_TRUE(waitForMessageScreen(true));
      const std::string shown = display.screen();
      ASSERT_FALSE(shown.empty());
      ASSERT_TRUE(holdKeysUntil({"space"}, [&] { return display.screen() != shown; })) << "the notice stayed";
    }
    ASSERT_TRUE(program->waitFor(c.said, 0, milliseconds(20000)).has_value()) << program->output();
    ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
    const std::string closing = display.screen();
    ASSERT_FALSE(closing.empty());
    // What is said of the report, then a blank line, "Ended at: ...", a
    // blank line and "Total Points: 100.0%": twenty characters, not the
    // thirty with " (+100.0%)".
    int blank = 0;
    while (blank < 20 && lineText(closing, blank) > 0) ++blank;
    EXPECT_GE(blank, c.linesAbove) << "the closing screen does not say what became of the report";
    EXPECT_GT(lineText(closing, blank + 1), 0) << "no end time after it";
    EXPECT_EQ(lineText(closing, blank + 2), 0);
    const int points = lineText(closing, blank + 3);
    EXPECT_GT(points, 7 + 15 * 9) << "no grade";
    EXPECT_LT(points, 7 + 25 * 10) << "the grade carries the last question's gain";
    EXPECT_EQ(finishWithKeys({"space"}), c.status) << program->output();
    // The report's last total is the grade alone too.
    if (c.reports != Reports::kNowhere) {
      const std::string report = reportIn(c.reports == Reports::kHome ? dir.path() : dir.file("course"), false, false);
      EXPECT_NE(report.find("\nTotal Points: 100.0%\n1/1 done (1/1 right)"), std::string::npos) << report;
    }
    program.reset();
  }
}

// A student of a shared exam folder (a 2770 group folder, where the
// kernel's link protection does not apply) plants, under the names of the
// next two minutes' stills, links to the student's notes and to a classmate's
// group-writable file, and FIFOs. The exam's stills (Ctrl+P, Ctrl+O, Ctrl+Y)
// write through none of them, and none holds the window up: each still is a
// new file of the student's under the next free name.
TEST_F(WindowEvents, StillsNeverWriteThroughWhatAnotherStudentPlanted) {
  if (::geteuid() != 0 || unprivilegedCommand({"/bin/sh"}).empty())
    GTEST_SKIP() << "needs root and setpriv to plant files as another user";
  TempDir home;
  const std::string notes = home.write("notes.txt", "my notes\n");
  ASSERT_EQ(::chown(dir.path().c_str(), 0, kOtherUser), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 02770), 0);
  writeExam("[Q]2+2?[1]4[0]5\n");
  const std::string classmate = dir.file("classmate.txt");
  RunOptions planter;
  planter.workingDirectory = dir.path();
  planter.environment = {{"NOTES", notes}, {"CLASSMATE", classmate}, {"TZ", "UTC"}};
  const RunResult planted = runCommand(
      unprivilegedCommand({"/bin/sh", "-c",
                           "umask 007; echo 'their work' > \"$CLASSMATE\"; now=$(date +%s); "
                           "for i in $(seq 0 120); do s=$(date -u -d @$((now + i)) +%Y-%m-%d_%H%M%S); "
                           "ln -s \"$NOTES\" ScreenShot_$s.png; ln -s \"$CLASSMATE\" ScreenShot_$s.bmp; "
                           "mkfifo ScreenShot_$s.gif; done"}),
      planter);
  ASSERT_EQ(planted.exitStatus, 0) << planted.err;

  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--examMode", "--shuffleOptionsOff"}, {{"HOME", home.path()}, {"TZ", "UTC"}}));
  ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
  settledButton();
  const SDL_Rect toasts{size.x - 200, size.y - 12, 200, 12};
  const std::string noToast = windowArea(toasts);
  // The still of `extension` that the student's run wrote, a regular file.
  const auto written = [this](const std::string& extension) -> std::string {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("ScreenShot_") && name.ends_with("-2" + extension) && entry.is_regular_file() &&
          !entry.is_symlink())
        return entry.path().string();
    }
    return {};
  };
  for (const auto& [key, extension] : {std::pair{"p", ".png"}, std::pair{"o", ".bmp"}, std::pair{"y", ".gif"}}) {
    SCOPED_TRACE(extension);
    ASSERT_TRUE(waitUntil([&] { return windowArea(toasts) == noToast; })) << "a notice stayed";
    ASSERT_TRUE(holdKeysUntil({"ctrl", key}, [&] { return windowArea(toasts) != noToast; })) << program->output();
    ASSERT_TRUE(waitUntil([&] { return !written(extension).empty(); })) << program->output();
    struct stat st {};
    ASSERT_EQ(::lstat(written(extension).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_GT(st.st_size, 0);
  }
  // The exam goes on.
  ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
  ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();

  EXPECT_EQ(qm::readFileToString(notes), "my notes\n");
  struct stat st {};
  ASSERT_EQ(::stat(notes.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(qm::readFileToString(classmate), "their work\n");
  int links = 0, fifos = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.is_symlink()) ++links;
    if (entry.is_fifo()) ++fifos;
  }
  EXPECT_EQ(links, 2 * 121);
  EXPECT_EQ(fifos, 121);
}

// A report that can be written nowhere (the exam's folder gone, no home, no
// temporary folder) is said as soon as it happens, once: on standard output,
// and in the window over the page after the verdict, with whom to call.
TEST_F(WindowEvents, AReportWrittenNowhereIsSaidAtOnceWithWhomToCall) {
  std::filesystem::create_directories(dir.file("course"));
  dir.write("course/exam.txt", "[Q]2+2?[1]4[0]5\n[Q]3+3?[1]6[0]7\n");
  ASSERT_NO_FATAL_FAILURE(start({"course/exam.txt", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff"},
                                {{"HOME", dir.file("no-home")}, {"TMPDIR", dir.file("no-tmp")}}));
  ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
  std::filesystem::remove_all(dir.file("course"));
  clickAndWatchButton(kFirstOptionX, kFirstOptionY, "the first option was not chosen");
  clickButton("no verdict page");  // SUBMIT!: the temporary report goes nowhere
  const std::string call = "Call the teacher now: the report of this run can't be saved on this computer...";
  ASSERT_TRUE(program->waitFor(call, 0, milliseconds(20000)).has_value()) << program->output();
  EXPECT_NE(program->output().find("The report couldn't be saved as \"course/exam.txt.temp.startedAt."),
            std::string::npos)
      << program->output();
  clickButton("the verdict page stayed");  // NEXT!: the notice
  ASSERT_TRUE(waitForMessageScreen(true)) << "the notice was not shown";
  const std::string notice = display.screen();
  ASSERT_FALSE(notice.empty());
  ASSERT_TRUE(holdKeysUntil({"space"}, [&] { return !messageScreenShown(); })) << "the notice stayed";
  // Said once: the second question's write says nothing more.
  clickAndWatchButton(kFirstOptionX, kFirstOptionY, "the first option was not chosen");
  clickButton("no verdict page");  // SUBMIT!
  clickButton("the verdict page stayed");  // NEXT!
  ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
  EXPECT_EQ(finishWithKeys({"space"}), 1) << program->output();
  const std::string& out = program->output();
  EXPECT_EQ(out.find(call), out.rfind(call)) << out;
}

// A run-only-once exam cut short (kill -9, as a power cut) stops its second
// run at once: the window says why and whom to call, as standard output
// does; the teacher's removal command, with the exam's password, lets the
// student in again.
TEST_F(WindowEvents, AnExamAlreadyRunSaysInTheWindowWhomToCall) {
  const std::string exam = "once-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()) + ".txt";
  dir.write(exam, "[Q]2+2?[1]4[0]5\n");
  RunOptions options;
  options.workingDirectory = dir.path();
  options.environment["HOME"] = dir.path();
  ASSERT_EQ(runQuizmill({"--encryptFile", exam, "--password", "secret"}, options).exitStatus, 0);
  const std::string enciphered = exam + ".qm";
  const auto removeMarkers = [&] {
    for (const std::string& marker :
         qm::runOnlyOnceMarkerPaths(qm::MarkerFolders{dir.path(), "/run/", "/tmp/"}, enciphered))
      std::filesystem::remove(marker);
  };
  const std::vector<std::string> args = {enciphered, "--password", "secret", "--examMode", "--runOnlyOnce"};
  ASSERT_NO_FATAL_FAILURE(start(args));
  ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
  ASSERT_TRUE(program->sendSignal(SIGKILL));
  finish();
  program.reset();

  launch(args);
  if (HasFatalFailure()) return removeMarkers();
  const std::string line =
      "This exam has already been run, you can't run it again! If your first try was cut short, call the teacher, "
      "who can let you in again...";
  EXPECT_TRUE(program->waitFor(line, 0, milliseconds(20000)).has_value()) << program->output();
  EXPECT_TRUE(waitForMessageScreen(true)) << "the window did not say why the exam stops";
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  EXPECT_EQ(program->output().find("Ready!"), std::string::npos) << program->output();
  program.reset();

  const RunResult removal =
      runQuizmill({"--removeRunOnlyOnceProtections", enciphered, "--password", "secret", "--terminal"}, options);
  removeMarkers();
  EXPECT_NE(removal.out.find("The run only once file protections were removed...\n"), std::string::npos)
      << removal.out;
  EXPECT_NE(removal.out.find("Ready!"), std::string::npos) << removal.out;
}

// xrandr makes the screen smaller under the exam: the window fits it again,
// with its button on it, and the exam goes on.
TEST_F(WindowEvents, AScreenMadeSmallerKeepsTheWindowOnIt) {
  writeExam("[Q]2+2?[1]4[0]5\n");
  ASSERT_NO_FATAL_FAILURE(start({"exam.txt", "--writeReport", "--shuffleOptionsOff"}));
  ASSERT_NO_FATAL_FAILURE(dismissOpeningScreen());
  settledButton();
  ASSERT_EQ(display.client("xrandr", {"--newmode", "800x600_lab", "40", "800", "840", "968", "1056", "600", "601",
                                      "605", "628"})
                .exitStatus,
            0);
  ASSERT_EQ(display.client("xrandr", {"--addmode", "screen", "800x600_lab"}).exitStatus, 0);
  ASSERT_EQ(display.client("xrandr", {"--output", "screen", "--mode", "800x600_lab"}).exitStatus, 0);
  ASSERT_TRUE(waitUntil([&] {
    const SDL_Rect inside = windowInside();
    return inside.x >= 0 && inside.y >= 0 && inside.x + inside.w <= 800 && inside.y + inside.h <= 600;
  })) << "the window stayed off the screen\n" << program->output();
  const SDL_Rect inside = windowInside();
  origin = ScreenPoint{inside.x, inside.y};
  size = SDL_Point{inside.w, inside.h};
  ASSERT_NO_FATAL_FAILURE(answerWithTheFirstOption());
  ASSERT_TRUE(waitForMessageScreen(true)) << "no closing screen";
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  EXPECT_NE(program->output().find("1/1 done (1/1 right)"), std::string::npos) << program->output();
}

TEST_F(WindowEvents, AWindowThatAnotherProgramDestroysEndsTheRunAsALostDisplayDoes) {
  destroyTheWindowOfAnExam();
}

TEST_F(WindowEventsWithAWindowManager, AWindowThatAnotherProgramDestroysEndsTheRunAsALostDisplayDoes) {
  destroyTheWindowOfAnExam();
}

}  // namespace
}  // namespace qmtest
