// Window exams end to end, byte for byte in everything that leaves the
// window: what the program prints, the final and temporary reports and what
// it posts, over a matrix of runs (practice with retries, an exam, a class
// list with retries off and uploads), each compared whole with its record
// under tests/golden/exam_runs/. What the window draws is the business of
// the screens' own tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/settings.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"
#include "support/golden_runs.h"
#include "support/http_server.h"
#include "support/student_terminal.h"
#include "support/window_run_fixture.h"

namespace qmtest {
namespace {

// Every kind of question once: a choice with information and a link, a
// written answer with alternatives, another written answer, a flash card, an
// information page (shown alone, on the page that follows a question), and
// another choice. A skipped flash card does not come back. (A line break typed into the
// answer box is the business of the box's own tests.)
const std::string kEveryKind =
    "[Q]Capital of France?\n[1]Paris\n[0]Rome\n[0]Oslo\n[I]Europe\n[L]http://example.org/france\n\n"
    "[Q]List the files in long form.\n[W]ls -l[||]ls -la\n\n"
    "[Q]Type pwd\n[W]pwd\n\n"
    "[Q]Say hi\n[1]hi\n\n"
    "[Q]Just read this\n\n"
    "[Q]Echo it\n[W]echo hi\n\n"
    "[Q]2+2?\n[1]4\n[0]5\n";

// What the student does on a page: click an option (from 0, under a
// one-line question), type into the answer box, hand the answer in with
// Ctrl+Return, or click the page's button (SKIP!, SUBMIT! or NEXT!); the
// NEXT! of a page that an information page follows, with its own NEXT!.
struct Act {
  enum Kind { kChoose, kType, kHandIn, kClick, kClickToAPage } kind;
  int option = 0;
  std::string text = "";
};
const Act kFirst{Act::kChoose, 0}, kSecond{Act::kChoose, 1}, kHandIn{Act::kHandIn}, kClick{Act::kClick},
    kToAPage{Act::kClickToAPage};
Act typing(const std::string& text) { return Act{Act::kType, 0, text}; }

class GuiExamTranscriptTest : public WindowRunTest {
 protected:
  void SetUp() override {
    WindowRunTest::SetUp();
    if (IsSkipped()) return;
    setenv("QUIZMILL_SETTINGS", fixtureSettingsFile().c_str(), 1);
    qm::initGlobalState();
    reportPassword = qm::reportPasswordFor(qmtest::fixtureKeys(), qmtest::fixtureKeys().defaultPassword);
  }

  void act(const Act& act) {
    if (HasFatalFailure()) return;
    switch (act.kind) {
      case Act::kChoose:
        clickAndWatchButton(30, 62 + 21 * act.option + 10, "the option was not chosen");
        break;
      case Act::kType: {
        const std::string before = button();
        display.xdotool({"type", "--delay", "40", act.text});
        ASSERT_TRUE(waitForAreaChange(buttonArea(), before)) << "the answer box took nothing\n" << program->output();
        break;
      }
      case Act::kHandIn: {
        const std::string before = button();
        ASSERT_TRUE(holdKeysUntil({"ctrl", "Return"}, [&] { return button() != before; }))
            << "the answer was not handed in\n" << program->output();
        break;
      }
      case Act::kClick:
        clickButton();
        break;
      case Act::kClickToAPage: {
        // The button stays NEXT!: the question's line tells the pages apart.
        settledButton();
        const SDL_Rect question{10, 10, 400, 21}, area = buttonArea();
        const std::string before = windowArea(question);
        display.xdotool({"mousemove", "--window", window, std::to_string(area.x + area.w / 2),
                         std::to_string(area.y + area.h / 2), "click", "1"});
        ASSERT_TRUE(waitForAreaChange(question, before)) << "the page did not go\n" << program->output();
        break;
      }
    }
  }

  // Runs the exam with `args`, acts, leaves the closing screen and answers
  // the record of the run.
  std::string record(const std::vector<std::string>& args, const std::vector<Act>& acts) {
    launch(args);
    if (HasFatalFailure()) return {};
    display.xdotool({"mousemove", "--window", window, "500", "400"});
    display.xdotool({"windowfocus", "--sync", window});
    EXPECT_TRUE(waitForSettledMessageScreen()) << "no introduction\n" << program->output();
    display.xdotool({"mousemove", "--window", window, "500", "400", "click", "1"});
    EXPECT_TRUE(waitForMessageScreen(false)) << "the introduction stayed\n" << program->output();
    for (const Act& each : acts) act(each);
    if (HasFatalFailure()) return {};
    EXPECT_TRUE(waitForMessageScreen(true)) << "no closing screen\n" << program->output();
    EXPECT_EQ(finishWithKeys({"space"}), 0) << program->output();
    return section("printed", maskRunDetails(screenText(program->output()))) +
           reportSections(dir.path(), reportPassword);
  }

  std::string reportPassword;
};

const std::vector<std::string> kInOrder = {"exam.txt", "--shuffleQuestionsOff", "--shuffleOptionsOff"};

std::vector<std::string> withArgs(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(GuiExamTranscriptTest, PracticeWithRetries) {
  dir.write("exam.txt", kEveryKind);
  const std::string record = this->record(withArgs(kInOrder, {"--writeReport"}),
                                          {kSecond, kClick, kClick,                // wrong
                                           typing("ls"), kHandIn, kClick,          // wrong
                                           kClick, kClick,                         // skipped
                                           kClick, kToAPage,                       // flash card skipped
                                           kClick,                                 // an information page
                                           typing("echo  hi"), kHandIn, kClick,    // right
                                           kClick, kClick,                         // skipped
                                           kFirst, kClick, kClick,                 // again: right
                                           typing("ls -la"), kHandIn, kClick,      //
                                           typing(" pwd "), kHandIn, kClick,       //
                                           kFirst, kClick, kClick});
  expectGoldenRun("window_practice", record);
}

// A written answer in part earns its share in an exam.
TEST_F(GuiExamTranscriptTest, AnExam) {
  dir.write("exam.txt", kEveryKind + "\n[Q]Name two commands\n[W]ls\npwd\n");
  const std::string record = this->record(withArgs(kInOrder, {"--examMode"}),
                                          {kSecond, kClick, kClick,                // wrong
                                           typing("ls  -l"), kHandIn, kClick,      // right
                                           typing("date"), kHandIn, kClick,        // wrong
                                           kFirst, kClick, kToAPage,               // flash card
                                           kClick,                                 // an information page
                                           kClick, kClick,                         // skipped
                                           kClick, kClick,                         // skipped
                                           typing("pwd"), kHandIn, kClick,         // in part
                                           kClick, kClick,                         // again: skipped
                                           kFirst, kClick, kClick,                 // right
                                           typing("echo hi"), kHandIn, kClick});   // right
  expectGoldenRun("window_exam", record);
}

// A class list names every question's student and keeps the answer key off
// the window; the grade and the report reach a server on 127.0.0.1.
TEST_F(GuiExamTranscriptTest, AClassListWithoutRetriesAndUploads) {
  HttpServer server;
  server.setReply("/login", {.body = "1"});
  server.setReply("/grade", {.body = "1"});
  server.setReply("/report", {.body = "1"});
  dir.write("class.txt", "Zoé\n");
  dir.write("exam.txt", "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                            ";webReportUrl=" + server.url("/report") +
                            "[/CONFIG]\n"
                            "[Q]Capital of France?\n[1]Paris\n[0]Rome\n[0]Oslo\n[I]Europe\n\n"
                            "[Q]Name four commands\n[W]ls\npwd\ncd\ndate\n\n"
                            "[Q]Type pwd\n[W]pwd\n\n"
                            "[Q]Say hi\n[1]hi\n\n"
                            "[Q]Echo it\n[W]echo hi\n\n[A]it's me\n");
  std::string record = this->record(
      withArgs(kInOrder, {"--students", "class.txt", "--retryOff", "--webAuthUser", "ana"}),
      {kClick, kClick,                            // skipped
       typing("cd"), kHandIn, kClick,             // in part
       typing("cd"), kHandIn, kClick,             // wrong
       kClick, kClick,                            // flash card skipped
       kClick, kClick});                          // skipped
  ASSERT_TRUE(server.waitForRequests(3));
  dropUploadLines(record);
  if (HasFatalFailure()) return;
  expectGoldenRun("window_class_list_uploads", record + postedSections(server));
}

}  // namespace
}  // namespace qmtest
