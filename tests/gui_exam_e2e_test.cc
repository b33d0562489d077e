// The graphical exam end to end: the real program on a private X server
// (Xvfb), driven through xdotool with real key and button events, each run
// under a time limit. The runs check what the student sees go by (the
// program's closing lines) and what the examiner gets (the report files).
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/full_disk.h"
#include "support/http_server.h"
#include "support/process.h"
#include "support/screen_waits.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "support/test_pictures.h"
#include "support/window_run_fixture.h"
#include "support/xvfb_display.h"
#include "security/run_once_markers.h"
#include "util/files.h"

namespace qmtest {
namespace {

using std::chrono::milliseconds;

// The window is 1024 x 768. Options stand 21 pixels apart; under a one-line question and the empty
// status line the first one starts 62 pixels down, under a loaded image 150
// pixels and a gap of 10 further.
constexpr int kFirstOptionTop = 62;
constexpr int kFirstOptionTopUnderImage = 62 + 150 + 10;
// A failed image adds its message, one line, to the status line instead.
constexpr int kFirstOptionTopUnderImageMessage = 62 + 21;
// A question too long for the window keeps as many lines as leave room for
// the status line and two one-line options: (768 - 10 - 21 - 5 - 5 - 42) / 21
// = 32 lines, so the first option starts at 10 + 32 x 21 + 21 + 5 + 5.
constexpr int kFirstOptionTopUnderLongQuestion = 10 + 32 * 21 + 21 + 5 + 5;
// A toast shows at the window's bottom right, its text's top 13 pixels above
// the bottom edge.
constexpr SDL_Rect kToasts{1024 - 200, 768 - 12, 200, 12};

class GuiExamEndToEnd : public WindowRunTest {
 protected:
  // Starts the program and waits for its introduction.
  void start(std::vector<std::string> args, const std::map<std::string, std::string>& environment = {}) {
    launch(std::move(args), environment);
    if (HasFatalFailure()) return;
    // Keys go to the window under the pointer (no window manager here).
    display.xdotool({"mousemove", "--window", window, "500", "400"});
    display.xdotool({"windowfocus", "--sync", window});
    ASSERT_TRUE(waitForMessageScreen(true)) << "no introduction\n" << program->output();
  }

  void chooseOption(int index, int firstTop = kFirstOptionTop) {
    clickAndWatchButton(30, firstTop + 21 * index + 10, "option " + std::to_string(index + 1) + " was not chosen");
  }
  // Types into the empty answer box: SKIP! becomes SUBMIT!.
  void type(const std::string& text) {
    if (HasFatalFailure()) return;
    const std::string before = button();
    display.xdotool({"type", "--delay", "40", text});
    ASSERT_TRUE(waitForAreaChange(kButton, before)) << "the answer box took nothing\n" << program->output();
  }
  // Ctrl+Return, held until the verdict page is up.
  void handIn() {
    if (HasFatalFailure()) return;
    const std::string before = button();
    ASSERT_TRUE(holdKeysUntil({"ctrl", "Return"}, [&] { return button() != before; }))
        << "the answer was not handed in\n" << program->output();
  }
  // Holds `keys` until the screen changes from what it shows now, which is
  // what the event the test last waited for left there.
  void holdUntilTheScreenChanges(const std::vector<std::string>& keys, const std::string& what) {
    if (HasFatalFailure()) return;
    const std::string before = display.screen();
    ASSERT_FALSE(before.empty()) << "no picture of the screen before " << what;
    ASSERT_TRUE(holdKeysUntil(keys, [&] { return display.screen() != before; })) << what << "\n" << program->output();
  }
  // Space on the closing screen ends the program: its exit status.
  int leaveClosingScreen() {
    if (HasFatalFailure()) return -1;
    if (!waitForMessageScreen(true)) ADD_FAILURE() << "no closing screen\n" << program->output();
    return finishWithKeys({"space"});
  }

  // `count` clicks 120 ms apart at (x, y) of the window, as a quick hand
  // makes them.
  void clickQuickly(int x, int y, int count) {
    display.xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "--repeat",
                     std::to_string(count), "--delay", "120", "1"});
  }

  // Clicks the introduction away and waits for the first question.
  void dismissIntroduction() {
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForSettledMessageScreen()) << "no introduction\n" << program->output();
    display.xdotool({"mousemove", "--window", window, "500", "400", "click", "1"});
    ASSERT_TRUE(waitForMessageScreen(false)) << "the introduction stayed\n" << program->output();
  }

  // A one-question web exam whose login `server` takes and whose grade and
  // report it answers as given, run to its last page: the right option is
  // handed in, and the click that leaves the verdict page ends the run.
  void startWebExam(HttpServer& server, const HttpReply& grade, const HttpReply& report) {
    server.setReply("/login", HttpReply{200, "1"});
    server.setReply("/grade", grade);
    server.setReply("/report", report);
    writeExam("[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
              ";webReportUrl=" + server.url("/report") + ";[/CONFIG]\n[Q]2+2?[1]4[0]5\n");
    start({"exam.txt", "--webAuthUser", "ana", "--retryOff", "--shuffleOptionsOff"});
    dismissIntroduction();
    chooseOption(0);
    clickButton();
  }

  bool fileNamed(const std::string& prefix, const std::string& suffix) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(suffix)) return true;
    }
    return false;
  }
};

TEST_F(GuiExamEndToEnd, AChoiceAWrittenAndAnImageQuestionAnsweredToFullMarks) {
  writePicture(dir.file("pic.png"), 64, 300, SDL_Color{0, 255, 0, 255});
  writeExam(
      "[Q]2+2?[1]4[0]5[0]22[I]Arithmetic\n"
      "[Q]List the files, long format[W]ls -l[||]ls -la\n"
      "[Q]What colour is the picture?[F]pic.png[1]Green[0]Red\n");
  start({"exam.txt", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff", "--retryOff"});
  dismissIntroduction();

  chooseOption(0);
  clickButton();  // SUBMIT!
  clickButton();  // NEXT!
  ASSERT_TRUE(waitForTemporaryReport("1/3 done")) << program->output();

  type("ls   -l");
  // A still of the written-answer screen, taken as the chord is let go; the
  // toast that it is being taken shows that the chord was seen.
  const std::string noToast = windowArea(kToasts);
  ASSERT_TRUE(holdKeysUntil({"ctrl", "p"}, [&] { return windowArea(kToasts) != noToast; })) << program->output();
  ASSERT_TRUE(waitUntil([&] { return fileNamed("ScreenShot_", ".png"); })) << program->output();
  handIn();
  clickButton();  // NEXT!
  ASSERT_TRUE(waitForTemporaryReport("2/3 done")) << program->output();

  holdUntilTheScreenChanges({"F12"}, "F12 did not change the theme");  // the screen is built again in it
  chooseOption(0, kFirstOptionTopUnderImage);
  clickButton();
  clickButton();
  ASSERT_TRUE(waitForTemporaryReport("3/3 done")) << program->output();

  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  const std::string& out = program->output();
  EXPECT_NE(out.find("Report saved as \"exam.txt."), std::string::npos) << out;
  EXPECT_NE(out.find(".report.qm\"..."), std::string::npos) << out;
  EXPECT_NE(out.find("Total Points: 100.0%"), std::string::npos) << out;
  EXPECT_NE(out.find("3/3 done (3/3 right) in "), std::string::npos) << out;
  EXPECT_NE(out.find("Finito"), std::string::npos) << out;
  EXPECT_NE(out.find("Bye Bye!!!"), std::string::npos) << out;

  const std::string report = finalReport();
  EXPECT_NE(report.find("Right Answer!!!"), std::string::npos) << report;
  EXPECT_NE(report.find("Totally Right Answer! (100%)"), std::string::npos) << report;
  EXPECT_NE(report.find("Info:\nArithmetic"), std::string::npos) << report;
  EXPECT_NE(report.find("ls -l\n"), std::string::npos) << report;  // typed blanks collapsed, no line break added
  EXPECT_EQ(report.find("Window Info:"), std::string::npos) << report;
  EXPECT_TRUE(fileNamed("exam.txt.temp.startedAt.", ".report.qm"));
  EXPECT_TRUE(fileNamed("exam.txt.", ".report.qm"));
  EXPECT_TRUE(fileNamed("ScreenShot_", ".png"));
}

// The section title and the author name the exam: a range forced by the
// file that leaves out the question they follow keeps them in the loading
// lines, which the report of a window run holds.
TEST_F(GuiExamEndToEnd, AQuestionLeftOutByTheRangeStillNamesTheSectionAndTheAuthor) {
  writeExam("[CONFIG]startAt=2[/CONFIG]\n[Q]One?[S]Networks[A]Ana Teacher[1]a[0]b\n[Q]Two?[1]a[0]b\n");
  start({"exam.txt", "--writeReport", "--shuffleOptionsOff"});
  dismissIntroduction();
  chooseOption(0);
  clickButton();  // SUBMIT!
  clickButton();  // NEXT!
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  const std::string report = finalReport();
  EXPECT_NE(report.find("Quizz: Networks1 questions loaded!\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nExam Author: Ana Teacher\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Two?"), std::string::npos) << report;
}

// On a full disk each kind of still says, in the terminal and in the
// window's notice, that it was not written and why; the run goes on.
TEST_F(GuiExamEndToEnd, AStillOnAFullDiskSaysWhyItWasNotWritten) {
  if (const std::string why = whyNoFullDisk(); !why.empty()) GTEST_SKIP() << why;
  writeExam("[Q]2+2?[1]4[0]5\n");
  wrapCommand = [this](const std::vector<std::string>& argv) { return onAFullDisk(dir.path(), argv); };
  TempDir home;
  start({"exam.txt", "--shuffleOptionsOff", "--retryOff"}, {{"HOME", home.path()}});
  dismissIntroduction();
  // The question page is up, not only the introduction gone, before its
  // corner is taken as the one without a notice.
  settledButton();
  const std::string noToast = windowArea(kToasts);
  const struct {
    std::string key;
    std::regex line;
  } stills[] = {
      {"p", std::regex(R"(Unable to write to ScreenShot_[-\d]{10}_\d{6}\.png \(No space left on device\)\.\.\.)")},
      {"u", std::regex(R"(Unable to write to ScreenShot_i256_[-\d]{10}_\d{6}\.png \(No space left on device\)\.\.\.)")},
      {"y", std::regex(R"(Unable to write to ScreenShot_[-\d]{10}_\d{6}\.gif \(No space left on device\)\.\.\.)")},
      {"o", std::regex(R"(Unable to write to ScreenShot_[-\d]{10}_\d{6}\.bmp \(No space left on device\)\.\.\.)")},
  };
  for (const auto& still : stills) {
    SCOPED_TRACE(still.key);
    // The notices of the one before gone, the chord is seen by the one it shows.
    ASSERT_TRUE(waitUntil([&] { return windowArea(kToasts) == noToast; })) << "a notice stayed";
    const size_t from = program->output().size();
    ASSERT_TRUE(holdKeysUntil({"ctrl", still.key}, [&] { return windowArea(kToasts) != noToast; }))
        << program->output();
    const std::string failure = "Unable to write to ";
    const std::optional<size_t> named = program->waitFor(failure, from);
    ASSERT_TRUE(named.has_value()) << program->output();
    const std::optional<size_t> end = program->waitFor("\r\n", *named);
    ASSERT_TRUE(end.has_value()) << program->output();
    const size_t start = *named - failure.size();
    const std::string line = program->output().substr(start, *end - 2 - start);
    EXPECT_TRUE(std::regex_match(line, still.line)) << line;
  }
  chooseOption(0);
  clickButton();  // SUBMIT!
  clickButton();  // NEXT!
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
}

TEST_F(GuiExamEndToEnd, AVerdictStaysUpAfterACtrlReturnHandInUntilNextIsClicked) {
  writeExam("[Q]Print the folder[W]pwd\n[Q]List the files[W]ls\n[Q]Go home[W]cd\n");
  start({"exam.txt", "--writeReport", "--shuffleQuestionsOff", "--retryOff"});
  dismissIntroduction();
  const std::vector<std::string> answers = {"pwd", "ls", "cd"};
  for (size_t question = 0; question < answers.size(); ++question) {
    const std::string done = std::to_string(question + 1) + "/3 done";
    type(answers[question]);
    // Ctrl+Return as hands often press it: Ctrl let go a moment before
    // Return, which the verdict page then finds held alone.
    const std::string answering = button();
    display.xdotool({"keydown", "ctrl", "keydown", "Return"});
    const bool handedIn = waitUntil([&] { return button() != answering; });
    // The verdict page's button as the page came, Ctrl still held.
    const std::string verdict = button();
    display.xdotool({"keyup", "ctrl", "sleep", "0.3", "keyup", "Return"});
    ASSERT_TRUE(handedIn) << "question " << question + 1 << " was not handed in\n" << program->output();
    // Still the verdict page once its button takes clicks: the button shows
    // what it showed as the page came (the next question's would show
    // SKIP!). A page skipped later leaves NEXT! on the next question's
    // SKIP!, which the tally at the end tells.
    EXPECT_TRUE(settledButton() == verdict) << "question " << question + 1 << " is not on its verdict page";
    clickButton();  // NEXT!
    ASSERT_TRUE(waitForTemporaryReport(done)) << program->output();
  }
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  EXPECT_NE(program->output().find("3/3 done (3/3 right)"), std::string::npos) << program->output();
}

TEST_F(GuiExamEndToEnd, QuickClicksOnTheButtonActOnceAndLeaveNoQuestionUnseen) {
  writeExam("[Q]First: 2+2?[1]4[0]5\n[Q]Second: 3+3?[1]6[0]7\n[Q]Third: 4+4?[1]8[0]9\n");
  start({"exam.txt", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff", "--retryOff"});
  dismissIntroduction();
  const std::string skip = settledButton();  // a question nobody has touched
  // `count` clicks 120 ms apart on the button, the first once its page is
  // ready for it: the later ones land on the page that the first one brings.
  const auto clickButtonQuickly = [&](int count) {
    const std::string before = settledButton();
    const SDL_Rect area = buttonArea();
    clickQuickly(area.x + area.w / 2, area.y + area.h / 2, count);
    return waitUntil([&] { return button() != before; });
  };
  // A triple click on the first question, a double click on the second.
  for (const int question : {1, 2}) {
    const int count = 4 - question;
    const std::string done = std::to_string(question) + "/3 done";
    chooseOption(0);
    ASSERT_TRUE(clickButtonQuickly(count)) << "question " << question << " was not handed in\n" << program->output();
    // Its verdict page stays until a click of its own: the button shows its
    // NEXT!, not the next question's SKIP!.
    EXPECT_FALSE(settledButton() == skip) << "the verdict page of question " << question << " went unseen";
    ASSERT_TRUE(clickButtonQuickly(count)) << "the verdict page of question " << question << " stayed";
    ASSERT_TRUE(waitForTemporaryReport(done)) << program->output();
    EXPECT_TRUE(settledButton() == skip) << "question " << question + 1 << " was skipped unseen";
  }
  chooseOption(0);
  clickButton();  // SUBMIT!
  clickButton();  // NEXT!
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  EXPECT_NE(program->output().find("3/3 done (3/3 right)"), std::string::npos) << program->output();
  const std::string report = finalReport();
  EXPECT_EQ(report.find("Don't you even try?"), std::string::npos) << report;
}

TEST_F(GuiExamEndToEnd, ADoubleClickOnTheLastNextLeavesTheClosingScreenUp) {
  writeExam("[Q]2+2?[1]4[0]5\n");
  start({"exam.txt", "--shuffleOptionsOff", "--retryOff"});
  dismissIntroduction();
  chooseOption(0);
  clickButton();  // SUBMIT!
  settledButton();
  const SDL_Rect next = buttonArea();
  clickQuickly(next.x + next.w / 2, next.y + next.h / 2, 2);
  ASSERT_TRUE(waitUntil([&] { return messageScreenShown() || !windowStillOpen(); }));
  // The closing screen draws a window made wider after the second click only
  // once it has taken that click (its clear colour reaches the new strip's
  // top, above the text's box); one that the click closed ends the run.
  display.xdotool({"windowsize", window, std::to_string(size.x + 60), std::to_string(size.y)});
  ASSERT_TRUE(waitUntil([&] { return !windowStillOpen() || windowPixel(size.x + 30, 1) == 0x070707; }));
  EXPECT_TRUE(windowStillOpen() && messageScreenShown()) << "the closing screen went unseen\n" << program->output();
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  EXPECT_NE(program->output().find("1/1 done (1/1 right)"), std::string::npos) << program->output();
}

TEST_F(GuiExamEndToEnd, ALongQuestionScrollsAndKeepsItsOptionsAndVerdictOnScreen) {
  std::string text;
  for (int sentence = 0; text.size() < 22000; ++sentence)
    text += "Sentence " + std::to_string(sentence) + " of a very long question text. ";
  writeExam("[Q]" + text + "Which is right?[1]This one[0]That one\n");
  start({"exam.txt", "--writeReport", "--shuffleOptionsOff", "--retryOff"});
  dismissIntroduction();

  // The text moves under the wheel and with the page keys, both ways, and
  // comes back to its very start.
  display.xdotool({"mousemove", "--window", window, "500", "300"});
  const std::string top = display.screen();
  ASSERT_FALSE(top.empty());
  display.xdotool({"click", "5"});  // the wheel, towards the student
  ASSERT_TRUE(waitForScreenChange(top)) << "the wheel did not move the question";
  holdUntilTheScreenChanges({"Next"}, "Page Down did not move the question");
  const std::string paged = display.screen();
  display.xdotool({"click", "4"});
  ASSERT_TRUE(waitForScreenChange(paged)) << "the wheel did not move the question back";
  // Page Up, held as long as it takes.
  EXPECT_TRUE(holdKeysUntil({"Prior"}, [&] { return display.screen() == top; }))
      << "the question did not scroll back to its start";

  chooseOption(0, kFirstOptionTopUnderLongQuestion);
  clickButton();  // SUBMIT!
  // The verdict page keeps the verdict and the points under the question,
  // which scrolls there too.
  display.xdotool({"mousemove", "--window", window, "500", "300"});
  const std::string verdict = display.screen();
  ASSERT_FALSE(verdict.empty());
  display.xdotool({"click", "5"});
  EXPECT_TRUE(waitForScreenChange(verdict)) << "the wheel did not move the question on the verdict page";
  clickButton();  // NEXT!
  ASSERT_TRUE(waitForTemporaryReport("1/1 done")) << program->output();
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  EXPECT_NE(program->output().find("1/1 done (1/1 right)"), std::string::npos) << program->output();
}

TEST_F(GuiExamEndToEnd, ExamModeRefusesQuitHidesInfoAndRecordsLeavingTheWindow) {
  writeExam("[Q]2+2?[1]4[0]5[I]Arithmetic\n[Q]3+3?[1]6[0]7\n");
  start({"exam.txt", "--examMode", "--cheaterReports", "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  dismissIntroduction();

  // Refused: the question stays. (Held as a hand holds it, past a poll of
  // the shortcuts.)
  display.xdotool({"keydown", "ctrl", "keydown", "w", "sleep", "1.0", "keyup", "w", "keyup", "ctrl"});
  ASSERT_TRUE(windowStillOpen());
  // Out of the window in one jump, never touching its border, and back: the
  // question is covered while the pointer is away.
  const std::string inside = display.screen();
  ASSERT_FALSE(inside.empty());
  display.xdotool({"mousemove", "1270", "1010"});
  ASSERT_TRUE(waitForScreenChange(inside)) << "leaving the window did not cover the question";
  const std::string covered = display.screen();
  ASSERT_FALSE(covered.empty());
  display.xdotool({"mousemove", "--window", window, "500", "400"});
  ASSERT_TRUE(waitForScreenChange(covered)) << "coming back did not uncover the question";
  chooseOption(0);
  clickButton();
  clickButton();
  ASSERT_TRUE(windowStillOpen());

  chooseOption(1);  // wrong: in exam mode it is done at once
  clickButton();
  clickButton();
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  const std::string& out = program->output();
  EXPECT_NE(out.find("Total Points: 50.0%"), std::string::npos) << out;
  EXPECT_NE(out.find("2/2 done (1/2 right) in "), std::string::npos) << out;

  const std::string report = finalReport();
  EXPECT_EQ(report.find("\nInfo:"), std::string::npos) << report;  // "Window Info:" is another block
  EXPECT_NE(report.find("Window Info:\n"), std::string::npos) << report;
  EXPECT_NE(report.find(" - Exited the Window.\n"), std::string::npos) << report;
  EXPECT_NE(report.find(" - Entered the Window, out "), std::string::npos) << report;
}

// The help that covers an exam's question while the pointer is away says
// first to bring the pointer back, and that keys are not taken meanwhile:
// its second line differs from the help's own (F1), which starts with its
// title there.
TEST_F(GuiExamEndToEnd, TheCoverOverAnExamLeftSaysToBringThePointerBack) {
  writeExam("[Q]2+2?[1]4[0]5\n");
  start({"exam.txt", "--examMode", "--shuffleOptionsOff"});
  dismissIntroduction();
  settledButton();
  // The help's box starts a tenth of the window in; its second line of text.
  const SDL_Rect secondLine{size.x / 10 + 10, size.y / 10 + 21, 400, 21};
  const std::string question = windowArea(secondLine);
  display.xdotool({"mousemove", "1270", "1010"});
  ASSERT_TRUE(waitForAreaChange(secondLine, question)) << "leaving the window did not cover the question";
  const std::string cover = windowArea(secondLine);
  display.xdotool({"mousemove", "--window", window, "500", "400"});
  ASSERT_TRUE(waitUntil([&] { return windowArea(secondLine) == question; })) << "the cover stayed";
  display.xdotool({"key", "F1"});
  ASSERT_TRUE(waitForAreaChange(secondLine, question)) << "F1 showed no help";
  EXPECT_NE(windowArea(secondLine), cover) << "the cover says nothing of its own";
  display.xdotool({"key", "F1"});
  ASSERT_TRUE(waitUntil([&] { return windowArea(secondLine) == question; })) << "the help stayed";
  chooseOption(0);
  clickButton();  // SUBMIT!
  clickButton();  // NEXT!
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
}

// Clicks on an option as students make them: a double click chooses it once
// (the answer is handed in, not skipped); a second single click later
// takes the choice away; Left Ctrl with the left button draws, across the
// option too, and chooses nothing.
TEST_F(GuiExamEndToEnd, ADoubleClickChoosesOnceAndCtrlWithTheButtonOnlyDraws) {
  writeExam("[Q]First: 2+2?[1]4[0]5\n[Q]Second: 3+3?[1]6[0]7\n[Q]Third: 4+4?[1]8[0]9\n");
  start({"exam.txt", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff", "--retryOff"});
  dismissIntroduction();
  const int optionY = kFirstOptionTop + 10;
  // Return right after the clicks: it hands in what all of them left.
  const auto handInAfter = [&](const std::vector<std::string>& acts, const std::string& done) {
    const std::string before = settledButton();
    std::vector<std::string> words = {"mousemove", "--window", window, "30", std::to_string(optionY)};
    words.insert(words.end(), acts.begin(), acts.end());
    display.xdotool(words);
    display.xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return button() != before; })) << "nothing was handed in\n" << program->output();
    clickButton("the verdict page stayed");  // NEXT!
    ASSERT_TRUE(waitForTemporaryReport(done)) << program->output();
  };
  handInAfter({"click", "--repeat", "2", "--delay", "120", "1"}, "1/3 done");
  // Far enough apart to be two single clicks.
  handInAfter({"click", "1", "sleep", "1.0", "click", "1"}, "2/3 done");
  // A stroke pressed with Left Ctrl on the option and let go across it.
  handInAfter({"keydown", "Control_L", "mousedown", "1", "mousemove", "--window", window, "200",
               std::to_string(optionY), "mouseup", "1", "keyup", "Control_L"},
              "3/3 done");
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  const std::string report = finalReport();
  const size_t first = report.find("First: 2+2?"), second = report.find("Second: 3+3?"),
               third = report.find("Third: 4+4?");
  ASSERT_TRUE(first != std::string::npos && second != std::string::npos && third != std::string::npos) << report;
  EXPECT_NE(report.substr(first, second - first).find("Right Answer!!!"), std::string::npos) << report;
  EXPECT_NE(report.substr(second, third - second).find("Don't you even try?"), std::string::npos) << report;
  EXPECT_NE(report.substr(third).find("Don't you even try?"), std::string::npos) << report;
}

TEST_F(GuiExamEndToEnd, AMissingImageIsReportedAndTheQuestionStillAsked) {
  writeExam("[Q]Read this first[F]gone.png\n[Q]Which one?[F]missing.png[1]This[0]That\n");
  start({"exam.txt", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff", "--retryOff"});
  dismissIntroduction();
  clickButton();  // the information page's NEXT!
  chooseOption(0, kFirstOptionTopUnderImageMessage);
  clickButton();
  clickButton();
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  const std::string report = finalReport();
  EXPECT_NE(report.find("Window Info:\n(Failed to read the image missing.png from disk: No such file or "
                        "directory...)\n"),
            std::string::npos)
      << report;
  // An information page, which has no question screen, notes it all the same.
  EXPECT_NE(report.find("Window Info:\n(Failed to read the image gone.png from disk: No such file or "
                        "directory...)\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Right Answer!!!"), std::string::npos) << report;
}

// A picture in a folder whose name has accents is opened by the name the
// file gives, byte for byte; one that is not there says the system's reason,
// in the terminal and in the window, where the accents stay too.
TEST_F(GuiExamEndToEnd, PicturesInAnAccentedFolderAreOpenedAsWritten) {
  ASSERT_EQ(::mkdir(dir.file("Práticas º").c_str(), 0700), 0);
  writePicture(dir.file("Práticas º/estrela.png"), 64, 300, SDL_Color{0, 255, 0, 255});
  writeExam("[Q]What colour?[F]Práticas º/estrela.png[1]Green[0]Red\n"
            "[Q]Which one?[F]Práticas º/falta.png[1]This[0]That\n");
  start({"exam.txt", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff", "--retryOff"});
  dismissIntroduction();
  chooseOption(0, kFirstOptionTopUnderImage);
  clickButton();
  clickButton();
  ASSERT_TRUE(waitForTemporaryReport("1/2 done")) << program->output();
  chooseOption(0, kFirstOptionTopUnderImageMessage);
  clickButton();
  clickButton();
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();

  const std::string& out = program->output();
  EXPECT_NE(out.find("Error loading the image Práticas º/falta.png! Error: No such file or directory"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("estrela.png!"), std::string::npos) << out;
  const std::string report = finalReport();
  EXPECT_NE(report.find("Window Info:\n(Failed to read the image Práticas º/falta.png from disk: No such file or "
                        "directory...)\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("estrela.png from disk"), std::string::npos) << report;
  EXPECT_NE(report.find("2/2 done (2/2 right)"), std::string::npos) << report;
}

TEST_F(GuiExamEndToEnd, MentalModeShowsTwoCardsAndAHeldReturnDoesNotSkipTheAnswer) {
  writeExam("[Q]Capital of France?[1]Paris[0]Rome\n");
  start({"exam.txt", "--mentalMode", "--retryOff", "--shuffleOptionsOff"});
  dismissIntroduction();
  // Return held well past the wait and the key repeat closes the question
  // card only: held until the card goes, then on as a slow hand holds it.
  const std::string question = display.screen();
  ASSERT_FALSE(question.empty());
  display.xdotool({"keydown", "Return"});
  const bool closed = waitForScreenChange(question);
  // The card that took the question card's place, as it came.
  const std::string answer = display.screen();
  display.xdotool({"sleep", "1.4", "keyup", "Return"});
  ASSERT_TRUE(closed) << "the question card stayed\n" << program->output();
  EXPECT_TRUE(display.screen() == answer) << "no answer card";
  ASSERT_TRUE(windowStillOpen()) << program->output();
  EXPECT_EQ(program->output().find("Finito!"), std::string::npos);
  EXPECT_EQ(finishWithKeys({"a"}), 0) << program->output();  // the answer card
  const std::string& out = program->output();
  EXPECT_NE(out.find("Finito!"), std::string::npos) << out;
  EXPECT_NE(out.find("Bye Bye!!!"), std::string::npos) << out;
  EXPECT_FALSE(fileNamed("exam.txt.", ".report"));
}

TEST_F(GuiExamEndToEnd, ADoubleClickOnAMentalModeCardLeavesTheNextCardShown) {
  writeExam("[Q]Capital of France?[1]Paris[0]Rome\n[Q]Capital of Italy?[1]Rome[0]Paris\n");
  start({"exam.txt", "--mentalMode", "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  dismissIntroduction();
  // The first card has been up a while: the first click leaves it, the
  // second lands on the card that follows.
  settledButton();
  const std::string first = display.screen();
  clickQuickly(500, 400, 2);
  ASSERT_TRUE(waitForScreenChange(first)) << "the first card stayed\n" << program->output();
  // The three cards left take a key each; a card skipped unseen would end
  // the run a key early.
  ASSERT_NO_FATAL_FAILURE(leaveCardsWithAKey(2, 3));
  EXPECT_TRUE(windowStillOpen()) << "a card went unseen\n" << program->output();
  EXPECT_EQ(finishWithKeys({"a"}), 0) << program->output();
  EXPECT_NE(program->output().find("Finito!"), std::string::npos) << program->output();
}

// A student started from a launcher sees no terminal: a file that does not
// open (here another school's password-independent copy) says why in the
// window too, until a key, and the run ends as on the terminal.
TEST_F(GuiExamEndToEnd, AFileThatDoesNotOpenSaysWhyInTheWindow) {
  writeExam("[Q]2+2?[1]4[0]5\n");
  const std::string other =
      dir.write("other.conf", "defaultPassword=another-school-password-0123456789ab\npasswordSalt=another-salt\n"
                              "independentMarker=" + std::string(64, 'e') + "\n");
  RunOptions options;
  options.workingDirectory = dir.path();
  options.environment["QUIZMILL_SETTINGS"] = other;
  ASSERT_EQ(runQuizmill({"--encryptFile", "exam.txt"}, options).exitStatus, 0);
  ASSERT_EQ(runQuizmill({"--makePasswordIndependent", "exam.txt.qm"}, options).exitStatus, 0);
  launch({"exam.txt.qm.ind.qm"});
  ASSERT_FALSE(HasFatalFailure());
  display.xdotool({"mousemove", "--window", window, "500", "400"});
  display.xdotool({"windowfocus", "--sync", window});
  ASSERT_TRUE(waitForMessageScreen(true)) << program->output();
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  EXPECT_NE(program->output().find("(exam.txt.qm.ind.qm) was made password-independent under other installation "
                                   "settings than "),
            std::string::npos)
      << program->output();
}

TEST_F(GuiExamEndToEnd, QuittingACardInMentalModeSaysGoodbye) {
  writeExam("[Q]One?[1]1[0]2\n[Q]Two?[1]2[0]3\n");
  start({"exam.txt", "--mentalMode", "--retryOff"});
  dismissIntroduction();
  EXPECT_EQ(finishWithKeys({"ctrl", "w"}), 0) << program->output();
  const std::string& out = program->output();
  EXPECT_NE(out.find("Goodbye!!!"), std::string::npos) << out;
  EXPECT_EQ(out.find("Finito!"), std::string::npos) << out;
}

// A question without options is an information page: its page is the one
// that follows a question, with NEXT! alone; it is read, never skipped, so it
// cannot come back and hold an exam open (quitting is refused there), and it
// takes no share of the points.
TEST_F(GuiExamEndToEnd, AnInformationPageIsReadAndTakesNoShareOfThePoints) {
  writeExam("[Q]Nothing to choose here\n[Q]2+2?[1]4[0]5\n");
  start({"exam.txt", "--examMode", "--writeReport", "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  dismissIntroduction();
  clickButton();  // NEXT!
  chooseOption(0);
  clickButton();
  clickButton();
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  EXPECT_NE(program->output().find("Total Points: 100.0%"), std::string::npos) << program->output();
  EXPECT_NE(program->output().find("2/2 done (1/2 right, 1 information page) in "), std::string::npos)
      << program->output();
  const std::string report = finalReport();
  EXPECT_NE(report.find("Nothing to choose here \n\nInformation page: nothing to answer...\n\n"), std::string::npos)
      << report;
}

TEST_F(GuiExamEndToEnd, EachVerdictNamesTheRightOptionOfItsOwnQuestion) {
  writeExam("[Q]Pick the letter[1]a[0]b\n[Q]Pick the letter[1]b[0]a\n");
  start({"exam.txt", "--writeReport", "--retryOff", "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  dismissIntroduction();
  for (int question = 0; question < 2; ++question) {
    chooseOption(0);
    clickButton();
    clickButton();
  }
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  const std::string report = finalReport();
  EXPECT_NE(report.find("1.[a]\n2. b\n"), std::string::npos) << report;
  EXPECT_NE(report.find("1.[b]\n2. a\n"), std::string::npos) << report;
  EXPECT_NE(program->output().find("2/2 done (2/2 right)"), std::string::npos) << program->output();
}

// Without option shuffling the window lists the options as the file does:
// the right one here is the second.
TEST_F(GuiExamEndToEnd, WithoutOptionShufflingTheOptionsKeepTheFileOrder) {
  writeExam("[Q]Port of SSH?\r\n[0]21\r\n[1]22\r\n[0]23\r\n");
  start({"exam.txt", "--writeReport", "--retryOff", "--shuffleOptionsOff"});
  dismissIntroduction();
  chooseOption(1);
  clickButton();
  clickButton();
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  const std::string report = finalReport();
  EXPECT_NE(report.find("Port of SSH? \n1. 21\n2.[22]\n3. 23\n\nRight Answer!!!"), std::string::npos) << report;
  EXPECT_NE(program->output().find("1/1 done (1/1 right)"), std::string::npos) << program->output();
}

// A file from a word processor (CRLF, a no-break space, an accent as a mark of
// its own, the DOS end-of-file byte): the answer typed plainly is right.
TEST_F(GuiExamEndToEnd, AnAnswerThatLooksRightInAWordProcessorFileIsRight) {
  writeExam("[Q]Largest city of Brazil?\r\n[W]Sa\u0303o\u00A0Paulo\r\n\x1A");
  start({"exam.txt", "--writeReport", "--retryOff"});
  dismissIntroduction();
  type("Sao  Paulo");
  handIn();
  clickButton();  // NEXT!
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  EXPECT_NE(program->output().find("1/1 done (1/1 right)"), std::string::npos) << program->output();
  EXPECT_NE(finalReport().find("Totally Right Answer! (100%)"), std::string::npos) << finalReport();
}

TEST_F(GuiExamEndToEnd, AReportThatCannotBeWrittenIsNotAnnouncedAsSaved) {
  std::filesystem::create_directory(dir.file("course"));
  dir.write("course/exam.txt", "[Q]2+2?[1]4[0]5\n");
  // No home or temporary folder to take the reports either.
  start({"course/exam.txt", "--examMode", "--shuffleOptionsOff"},
        {{"HOME", dir.file("no-home")}, {"TMPDIR", dir.file("no-tmp")}});
  dismissIntroduction();
  chooseOption(0);
  clickButton();
  // The folder of the exam, where the reports go, disappears mid-run.
  std::filesystem::remove_all(dir.file("course"));
  clickButton();
  // A run whose report went nowhere tells scripts so.
  EXPECT_EQ(leaveClosingScreen(), 1) << program->output();
  const std::string& out = program->output();
  EXPECT_EQ(out.find("Report saved as"), std::string::npos) << out;
  EXPECT_EQ(out.find("the reports now go to"), std::string::npos) << out;
  // Every place tried, in order.
  const std::string start = "The report couldn't be saved as \"course/";
  const size_t at = out.find(start + "exam.txt.");
  ASSERT_NE(at, std::string::npos) << out;
  const size_t from = at + start.size();
  const std::string report = out.substr(from, out.find('"', from) - from);
  // Each with the system's reason: none of the folders is there.
  std::string places = start + report + "\" or \"course/" + report + ".qm\" (No such file or directory)";
  for (const char* other : {"no-home", "no-tmp"}) {
    const std::string there = dir.file(other) + "/" + report;
    places += ", nor as \"" + there + "\" or \"" + there + ".qm\" (No such file or directory)";
  }
  EXPECT_NE(out.find(places + "...\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Bye Bye!!!"), std::string::npos) << out;
  EXPECT_EQ(out.find("Don't forget to send"), std::string::npos) << out;
}

TEST_F(GuiExamEndToEnd, ReportsThatCannotBeWrittenBesideTheExamGoHomeAndTheRunSaysSoOnce) {
  std::filesystem::create_directory(dir.file("course"));
  dir.write("course/exam.txt", "[Q]2+2?[1]4[0]5\n[Q]3+3?[1]6[0]7\n");
  start({"course/exam.txt", "--examMode", "--shuffleQuestionsOff", "--shuffleOptionsOff"});
  dismissIntroduction();
  chooseOption(0);
  std::filesystem::remove_all(dir.file("course"));
  clickButton();  // SUBMIT!: the first temporary report, with the verdict
  clickButton();  // NEXT!: the notice of where the reports went
  const std::string moved =
      "\" (No such file or directory), so the reports now go to the \"" + dir.path() + "\" folder...";
  // Said while the exam goes on, in the window too, until a key is pressed.
  ASSERT_TRUE(program->waitFor(moved).has_value()) << program->output();
  EXPECT_NE(program->output().find("The report couldn't be saved as \"course/exam.txt.temp.startedAt."),
            std::string::npos)
      << program->output();
  ASSERT_TRUE(waitForMessageScreen(true)) << "the notice was not on the screen";
  ASSERT_TRUE(holdKeysUntil({"space"}, [&] { return !messageScreenShown(); })) << "the notice stayed";
  chooseOption(0);
  clickButton();
  clickButton();
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  const std::string& out = program->output();
  EXPECT_EQ(out.find(moved), out.rfind(moved)) << out;
  EXPECT_NE(out.find("Report saved as \"" + dir.path() + "/exam.txt."), std::string::npos) << out;
  EXPECT_NE(out.find("Don't forget to send both exam report files"), std::string::npos) << out;
  EXPECT_NE(finalReport().find("2/2 done (2/2 right)"), std::string::npos) << finalReport();
  EXPECT_TRUE(fileNamed("exam.txt.temp.startedAt.", ".report.qm"));
}

// While the program waits for a slow server, the window shows a screen of its
// own (the window never looks frozen) with the terminal's lines on where the
// grade and the report go; the closing screen, with what came of them,
// follows the server's answer, and the program ends after it.
TEST_F(GuiExamEndToEnd, TheProgramWaitsForASlowGradeUploadBeforeItEnds) {
  HttpServer server;
  startWebExam(server, HttpReply{.body = "1", .neverAnswer = true}, HttpReply{200, "1"});
  clickButton();
  ASSERT_TRUE(server.waitForRequests(3)) << program->output();  // the login, the grade and the report
  ASSERT_TRUE(
      program->waitFor("Contacting the server at " + server.url("/grade") + " to send the exam grade (100.0000), waiting 60 seconds at most...")
          .has_value())
      << program->output();
  ASSERT_TRUE(program->waitFor("Report submitted successfuly to the server...").has_value()) << program->output();
  ASSERT_TRUE(waitForSettledMessageScreen()) << "nothing shows the wait\n" << program->output();
  const std::string waiting = display.screen();
  EXPECT_EQ(program->output().find("Exam grade submitted"), std::string::npos) << program->output();

  server.answerHeldReplies();
  // Printed by the upload once the server answered, so the program was still there.
  ASSERT_TRUE(program->waitFor("Exam grade submitted successfuly to the server...").has_value()) << program->output();
  ASSERT_TRUE(waitForScreenChange(waiting)) << "the closing screen did not follow";
  EXPECT_EQ(leaveClosingScreen(), 0) << program->output();
  bool graded = false, reported = false;
  for (const HttpRequest& request : server.requests()) {
    if (request.path == "/grade" && request.body.find("v=100.0000") != std::string::npos) graded = true;
    if (request.path == "/report" && request.body.find("report=") != std::string::npos) reported = true;
  }
  EXPECT_TRUE(graded);
  EXPECT_TRUE(reported);
}

// A student started from a launcher sees no standard output: a web login that
// failed shows why in the window, which a key closes; the exam never starts.
TEST_F(GuiExamEndToEnd, AFailedWebLoginShowsWhyInTheWindow) {
  HttpServer server;
  server.setReply("/login", HttpReply{.status = 500, .body = "1"});
  writeExam("[CONFIG]webAuthUrl=" + server.url("/login") + ";[/CONFIG]\n[Q]2+2?[1]4[0]5\n");
  launch({"exam.txt", "--webAuthUser", "ana"});
  if (HasFatalFailure()) return;
  display.xdotool({"mousemove", "--window", window, "500", "400"});
  ASSERT_TRUE(waitForSettledMessageScreen()) << "nothing shows why\n" << program->output();
  ASSERT_TRUE(program->waitFor("The server reported a failure with status 500 (its answer: \"1\")...").has_value())
      << program->output();
  EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
  const std::string out = program->output();
  EXPECT_NE(out.find("Web authentication failed for user \"ana\"..."), std::string::npos) << out;
  EXPECT_EQ(out.find("Launching the GUI interface"), std::string::npos) << out;
  EXPECT_EQ(out.find("Ready!"), std::string::npos) << out;
}

// Ctrl+C (SIGINT) while the window waits for the server ends the run as in
// the terminal: the report, on the disk before the upload started and named
// by the time the run ended, is said where it is first. A grade that the
// server's script failed to save is not taken for sent.
TEST_F(GuiExamEndToEnd, AnInterruptWhileTheServerIsWaitedForLosesNoReport) {
  HttpServer server;
  startWebExam(server, HttpReply{.status = 500, .body = "1"}, HttpReply{.body = "1", .neverAnswer = true});
  const std::time_t runEnds = std::time(nullptr);
  clickButton();
  ASSERT_TRUE(server.waitForRequests(3)) << program->output();
  ASSERT_TRUE(program->waitFor("The server didn't accept the exam grade, please tell your teacher...").has_value())
      << program->output();
  ASSERT_TRUE(program->waitFor(server.url("/report") + " to send the report, waiting 60 seconds at most...").has_value())
      << program->output();
  const std::time_t uploadStarted = std::time(nullptr);
  ASSERT_TRUE(program->sendSignal(SIGINT));
  EXPECT_EQ(finish(), -1) << program->output();
  EXPECT_EQ(program->terminatingSignal(), SIGINT);

  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, std::regex(R"(exam\.txt\.\d{8}-\d{6}\.report)"))) names.push_back(name);
  }
  ASSERT_EQ(names.size(), 1u) << program->output();
  const std::string& name = names[0];
  EXPECT_NE(program->output().find("Stopped waiting for the server...\r\nReport saved as \"" + name +
                                   "\" and the encrypted as \"" + name + ".qm\"..."),
            std::string::npos)
      << program->output();
  EXPECT_TRUE(qm::fileExists(dir.file(name + ".qm")));
  EXPECT_NE(qm::readFileToString(dir.file(name)).find("[4]"), std::string::npos);
  const auto stampOf = [](std::time_t time) {
    char stamp[32];
    std::tm local{};
    localtime_r(&time, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(stamp);
  };
  const std::string stamp = name.substr(std::string("exam.txt.").size(), 15);
  EXPECT_GE(stamp, stampOf(runEnds));
  EXPECT_LE(stamp, stampOf(uploadStarted));
}

// SDL's dummy driver makes a window but no renderer: the attempt fails once the
// window run has begun. Its offscreen driver, SDL's own fallback when there
// is no display, shows windows nobody could see: that is known before the
// run begins, and nothing is launched. Either way a student at a terminal
// takes the exam there.
TEST(GuiExamFallback, WithoutAVisibleWindowTheExamRunsInTheTerminal) {
  const struct {
    const char* driver;
    std::string beforeTheRun;
    std::string said;  // on standard error
  } cases[] = {
      {"dummy", "Failed to create the renderer...", "QM: Reading file exam.txt...\nLaunching the GUI interface...\n"},
      {"offscreen", "", "QM: Reading file exam.txt...\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("exam.txt", "[Q]2+2?[1]4[0]5\n");
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    options.environment["SDL_VIDEODRIVER"] = c.driver;
    StudentAtTerminal student(quizmillCommand({"exam.txt", "--retryOff", "--shuffleOptionsOff"}), options);
    student.expect("Ready!");
    student.press(" ", "2. 5");
    student.press("1", "Bye Bye!!!");
    EXPECT_EQ(student.exitStatus(), 0) << c.driver;
    EXPECT_NE(student.screen().find(c.said + c.beforeTheRun +
                                    "\033[2J\033[H\033[3JGUI failed, now in text mode...\nLoading...\n"),
              std::string::npos)
        << c.driver << student.screen();
  }
}

// A display number that no X server here has taken.
std::string unservedDisplay() {
  for (int number = 999;; ++number) {
    const std::string n = std::to_string(number);
    if (!qm::fileExists("/tmp/.X11-unix/X" + n) && !qm::fileExists("/tmp/.X" + n + "-lock")) return ":" + n;
  }
}

// The times of a run, which differ from run to run.
std::string withoutTimes(const std::string& text) {
  static const std::regex times(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d|Ended at: [^\n]*|in [0-9.]+ secs|\d{8}[-_]\d{6})");
  return std::regex_replace(text, times, "<time>");
}

// A window that cannot open, for want of a display or because the display
// refuses the program, leaves a run that is a terminal run in every way:
// byte for byte what "--terminal" shows (times aside) once the program has
// said, in its own words, that the window failed. Nothing that SDL, or a
// library it tried, printed on the way reaches the student. The exam asks
// from its 27th question on (the window's introduction traces only 27), has
// a class list (the window's layout names the student above more questions)
// and a written question (it spaces their verdicts otherwise).
TEST(GuiExamFallback, AWindowThatCannotOpenLeavesATerminalRun) {
  const XvfbDisplay refusing(XvfbDisplay::Access::kCookieOnly);
  if (!refusing.missing().empty()) GTEST_SKIP() << refusing.missing();
  std::string exam;
  for (int i = 1; i <= 26; ++i) exam += "[Q]Filler " + std::to_string(i) + "?\n[1]yes\n[0]no\n";
  exam += "[Q]Capital of France?\n[1]Paris\n[0]Rome\n\n[Q]Type pwd\n[W]pwd\n\n[Q]Last?\n[1]yes\n[0]no\n";

  const auto run = [&](const std::map<std::string, std::string>& display, bool terminal) {
    TempDir dir;
    dir.write("exam.txt", exam);
    dir.write("class.txt", "Ana\n");
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    // As on a machine where no desktop session ever ran.
    options.unsetEnvironment.insert(options.unsetEnvironment.end(),
                                    {"XDG_RUNTIME_DIR", "XAUTHORITY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"});
    for (const auto& [name, value] : display) options.environment[name] = value;
    options.environment["LSAN_OPTIONS"] = displayLibraryLeakOptions();
    std::vector<std::string> argv = {quizmillBinary(), "exam.txt", "--startAt", "27", "--stopAt", "28",
                                     "--students", "class.txt", "--retryOff", "--shuffleQuestionsOff",
                                     "--shuffleOptionsOff"};
    if (terminal) argv.push_back("--terminal");
    StudentAtTerminal student(argv, options);
    student.expect("Ready!");
    student.press(" ", "2. Rome");
    student.press("1", "1/2 done");
    student.press(" ", "Type pwd");
    student.press("pwd\r", "\n");
    student.press("\r", "Finito");
    EXPECT_EQ(student.exitStatus(), 0);
    return withoutTimes(student.screen());
  };

  std::string expected = run({}, true);
  const std::string clear = "\033[2J\033[H\033[3J";
  ASSERT_NE(expected.find(clear), std::string::npos) << expected;
  expected.insert(expected.find(clear) + clear.size(), "GUI failed, now in text mode...\n");
  EXPECT_NE(expected.find("Terminal Mode: On;\n"), std::string::npos) << expected;
  // The trace goes on past the 27th question, to the 29th that ends the scan.
  EXPECT_NE(expected.find("[Q][0][0][Q][0][Q]\n"), std::string::npos) << expected;

  const struct {
    const char* what;
    std::map<std::string, std::string> display;
  } cases[] = {
      {"no display", {}},
      {"a display nobody serves", {{"DISPLAY", unservedDisplay()}}},
      {"a display that refuses the program", {{"DISPLAY", refusing.name()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.display, false), expected);
  }
}

// A run that was to show a window, when none can open and standard input is
// no terminal either (an exam started from a desktop icon or a menu, its
// display out of reach or refusing the account): it stops before its first
// question and says why on standard error. No report, no run-only-once
// marker left to lock the student out, and nothing sent to the server: a
// student who never saw a question gets no grade of 0.
TEST(GuiExamFallback, WithNoWindowAndNoTerminalTheRunStopsBeforeItsFirstQuestion) {
  const XvfbDisplay refusing(XvfbDisplay::Access::kCookieOnly);
  if (!refusing.missing().empty()) GTEST_SKIP() << refusing.missing();
  HttpServer server;
  for (const char* path : {"/login", "/grade", "/report"}) server.setReply(path, {.body = "1"});
  const struct {
    const char* what;
    std::map<std::string, std::string> environment;
    bool launched;  // the window run began, after the file's block was applied
    std::string said;   // on standard output before the stop
  } cases[] = {
      {"a display nobody serves", {{"DISPLAY", unservedDisplay()}}, false, ""},
      {"a display that refuses the program", {{"DISPLAY", refusing.name()}}, false, ""},
      {"no renderer (SDL's dummy driver)", {{"SDL_VIDEODRIVER", "dummy"}}, true,
       "Failed to create the renderer...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // A name of its own: the run-only-once markers of /tmp are the machine's.
    const std::string exam = "once-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()) + ".txt";
    dir.write(exam, "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                        ";webReportUrl=" + server.url("/report") + "[/CONFIG]\n[Q]2+2?\n[1]4\n[0]5\n");
    RunOptions options;
    options.workingDirectory = dir.path();
    options.environment = c.environment;
    options.environment["HOME"] = dir.path();
    options.environment["QUIZMILL_SETTINGS"] = fixtureSettingsFile();
    options.environment["LSAN_OPTIONS"] = displayLibraryLeakOptions();
    options.unsetEnvironment = {"XDG_RUNTIME_DIR", "XAUTHORITY", "WAYLAND_DISPLAY"};
    if (!c.environment.contains("DISPLAY")) options.unsetEnvironment.push_back("DISPLAY");
    if (!c.environment.contains("SDL_VIDEODRIVER")) options.unsetEnvironment.push_back("SDL_VIDEODRIVER");
    options.timeout = milliseconds(60000);
    // Standard input from /dev/null, as a desktop starts a program.
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" </dev/null"};
    for (const std::string& word : quizmillCommand({exam, "--examMode", "--runOnlyOnce", "--webAuthUser", "ana"}))
      argv.push_back(word);
    const RunResult result = runCommand(argv, options);
    const std::vector<std::string> markers =
        qm::runOnlyOnceMarkerPaths(qm::MarkerFolders{dir.path(), "/run/", "/tmp/"}, exam);
    std::vector<std::string> left;
    for (const std::string& marker : markers)
      if (qm::fileExists(marker)) left.push_back(marker);
    for (const std::string& marker : markers) std::filesystem::remove(marker);

    EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
    // Known before the file's block is read: no login either. The renderer
    // fails once the run has begun, after it.
    EXPECT_TRUE(result.err.starts_with("QM: Reading file " + exam + "...\n")) << result.err;
    EXPECT_EQ(result.out, c.said);
    EXPECT_EQ(result.err.find("Launching the GUI interface...\n") != std::string::npos, c.launched) << result.err;
    EXPECT_EQ(result.err.find("Contacting the server") != std::string::npos, c.launched) << result.err;
    EXPECT_NE(result.err.find("The exam can't start: its window couldn't open"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Nothing was asked, no report was written and no grade was sent...\n"),
              std::string::npos)
        << result.err;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().string().find(".report"), std::string::npos) << entry.path();
    EXPECT_TRUE(left.empty()) << left.front();
    for (const HttpRequest& request : server.requests()) EXPECT_NE(request.path, "/grade") << c.what;
    for (const HttpRequest& request : server.requests()) EXPECT_NE(request.path, "/report") << c.what;
  }
}

}  // namespace
}  // namespace qmtest
