#include "questions/exam_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_file.h"
#include "questions/question_list.h"
#include "support/http_server.h"
#include "support/post_time_limits.h"
#include "support/scoped_environment.h"
#include "support/test_questions.h"
#include "support/text_counts.h"
#include "util/clock.h"

namespace qm {
namespace {

using qmtest::HttpServer;
using qmtest::numberedQuestions;

// 2023-11-14 22:13:20 UTC
constexpr std::time_t kStart = 1700000000;

struct SetupRun {
  ExamSetupOutcome outcome = ExamSetupOutcome::kReady;
  std::string intro;
  std::string out;
  std::string err;
  int32_t count = 0;
};

class ExamSetupTest : public testing::Test {
 protected:
  void SetUp() override {
    environment.set("TZ", "UTC");
    tzset();
    setWallClockForTests([] { return kStart; });
    initGlobalState();
    questionList().clear();
    loadedConfig().clear();
    runSettings().guiMode = true;  // as main leaves it without --terminal
    examFiles().currentFile = "exam.txt";
  }
  void TearDown() override { setWallClockForTests({}); }

  qmtest::ScopedEnvironment environment;

  // Loads `text` as the session does: "[E]" appended, "Loading...\n" first.
  static SetupRun load(const std::string& text, ArgumentMap args = {}, ParseRecord record = {}) {
    SetupRun run;
    run.intro = "Loading...\n";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.outcome = parseQuestionFile(record, args, text + "[E]", run.intro, run.count);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
  }
};

// The banner after the "Quizz: " line, for the usual two-question file.
std::string banner(const std::string& lines) {
  return "Loading...\n[Q][0][Q][0][E]\n\nQuizz: 2 questions loaded!\n\nProgram Version: 1.10\n" + lines +
         "\nInput File: exam.txt\nStarted at: 2023-11-14 22:13:20\n\nReady!\n\n";
}

const std::string kTwoQuestions = "[Q]one[1]a[Q]two[1]b";

TEST_F(ExamSetupTest, BannerGoldens) {
  const struct {
    std::string name;
    std::string block;
    std::function<void()> commandLine;
    std::string lines;
  } cases[] = {
      {"no block", "", [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: Off (use CTRL+C to exit);\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: Off;\n"
       "Retry Mode: On (retries failed questions until all are right);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"no block, command line options", "",
       [] {
         RunSettings& run = runSettings();
         run.guiMode = false;
         run.examMode = run.writeReport = run.runOnlyOnce = true;
         run.retryMode = run.shuffleQuestions = run.shuffleOptions = false;
       },
       "Terminal Mode: On;\n"
       "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit);\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: On;\n"
       "Retry Mode: Off (doesn't retry failed questions);\n"
       "Shuffle Questions: Off;\n"
       "Shuffle Options: Off;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: On;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"exam mode forced", "[CONFIG]examMode=1[/CONFIG]", [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); (Forced)\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: On;\n"
       "Retry Mode: On (retries unanswered questions until all are answered);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"mental mode with exam mode", "[CONFIG]examMode=1;mentalMode=1[/CONFIG]", [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); (Forced)\n"
       "Mental Mode: Off (with points); (Forced)\n"
       "Write Report: On;\n"
       "Retry Mode: On (retries unanswered questions until all are answered);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"retries off and every other switch", "[CONFIG]retryOff=1;terminal=1;mentalMode=1;writeReport=1;"
       "shuffleQuestionsOff=1;shuffleOptionsOff=0;runOnlyOnce=1[/CONFIG]",
       [] { runSettings().shuffleOptions = false; },
       "Terminal Mode: On; (Forced)\n"
       "Exam Mode: Off (use CTRL+C to exit);\n"
       "Mental Mode: On (no points); (Forced)\n"
       "Write Report: On; (Forced)\n"
       "Retry Mode: Off (doesn't retry failed questions); (Forced)\n"
       "Shuffle Questions: Off; (Forced)\n"
       "Shuffle Options: On; (Forced)\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: On; (Forced)\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"block switches undone", "[CONFIG]terminal=0;examMode=0;retryOff=0;shuffleQuestionsOff=0;runOnlyOnce=0[/CONFIG]",
       [] {
         RunSettings& run = runSettings();
         run.guiMode = false;
         run.examMode = run.writeReport = run.runOnlyOnce = true;
         run.retryMode = run.shuffleQuestions = false;
       },
       "Terminal Mode: Off; (Forced)\n"
       "Exam Mode: Off (use CTRL+C to exit); (Forced)\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: On;\n"
       "Retry Mode: On (retries failed questions until all are right); (Forced)\n"
       "Shuffle Questions: On; (Forced)\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off; (Forced)\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"values other than 1 and 0 change nothing", "[CONFIG]retryOff=true;examMode= 1;terminal=;mentalMode=0 [/CONFIG]",
       [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: Off (use CTRL+C to exit);\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: Off;\n"
       "Retry Mode: On (retries failed questions until all are right);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"exam mode without reports", "[CONFIG]examMode=1;writeReport=0[/CONFIG]", [] {},
       "Terminal Mode: Off;\n"
       "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); (Forced)\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: Off; (Forced)\n"
       "Retry Mode: On (retries unanswered questions until all are answered);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
      {"minimum version met", "[CONFIG]minVersion=110[/CONFIG]", [] {},
       "Exam Required Version: 1.10 (Forced)\n"
       "Terminal Mode: Off;\n"
       "Exam Mode: Off (use CTRL+C to exit);\n"
       "Mental Mode: Off (with points);\n"
       "Write Report: Off;\n"
       "Retry Mode: On (retries failed questions until all are right);\n"
       "Shuffle Questions: On;\n"
       "Shuffle Options: On;\n"
       "Web Authentication: Off;\n"
       "Run Only Once Protection: Off;\n"
       "Students List: Off;\n"
       "Start Question: 1/2\n"
       "Finish Question: 2/2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.commandLine();
    const SetupRun run = load(c.block + kTwoQuestions);
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kReady);
    EXPECT_EQ(run.intro, banner(c.lines));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(ExamSetupTest, BlockSettingsWinOverTheCommandLine) {
  const struct {
    std::string block;
    std::function<void()> commandLine;
    std::function<void(const RunSettings&)> check;
  } cases[] = {
      {"[CONFIG]examMode=1[/CONFIG]", [] {},
       [](const RunSettings& run) {
         EXPECT_TRUE(run.examMode);
         EXPECT_TRUE(run.writeReport);
       }},
      {"[CONFIG]examMode=1;mentalMode=1[/CONFIG]", [] {},
       [](const RunSettings& run) { EXPECT_FALSE(run.mentalMode); }},
      {"[CONFIG]mentalMode=0[/CONFIG]", [] { runSettings().mentalMode = true; },
       [](const RunSettings& run) { EXPECT_FALSE(run.mentalMode); }},
      {"[CONFIG]examMode=1;writeReport=0[/CONFIG]", [] {},
       [](const RunSettings& run) { EXPECT_FALSE(run.writeReport); }},
      {"[CONFIG]terminal=1[/CONFIG]", [] {}, [](const RunSettings& run) { EXPECT_FALSE(run.guiMode); }},
      {"[CONFIG]terminal=0[/CONFIG]", [] { runSettings().guiMode = false; },
       [](const RunSettings& run) { EXPECT_TRUE(run.guiMode); }},
      {"[CONFIG]retryOff=true[/CONFIG]", [] {}, [](const RunSettings& run) { EXPECT_TRUE(run.retryMode); }},
      {"[CONFIG]retryOff=1;shuffleQuestionsOff=1;shuffleOptionsOff=1;runOnlyOnce=1[/CONFIG]", [] {},
       [](const RunSettings& run) {
         EXPECT_FALSE(run.retryMode);
         EXPECT_FALSE(run.shuffleQuestions);
         EXPECT_FALSE(run.shuffleOptions);
         EXPECT_TRUE(run.runOnlyOnce);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    SetUp();
    c.commandLine();
    EXPECT_EQ(load(c.block + kTwoQuestions).outcome, ExamSetupOutcome::kReady);
    c.check(runSettings());
  }
}

TEST_F(ExamSetupTest, StartAndFinishNumbers) {
  // startAt and stopAt stand for what the command line left in the settings
  // (in exam mode it leaves the start values, 1 and 99999). The banner's
  // numbers are always the first and last question kept.
  const struct {
    std::string name;
    std::string block;
    int questions;
    int32_t startAt, stopAt;
    std::string start, finish;
    int32_t kept;
    std::string first = "";
  } cases[] = {
      {"start from the command line", "", 20, 18, 99999, "Start Question: 18/20\n", "Finish Question: 20/20\n", 3,
       "q18"},
      {"a range", "", 10, 3, 5, "Start Question: 3/10\n", "Finish Question: 5/10\n", 3, "q3"},
      // The command line never leaves it so; no question is kept and the session ends.
      {"start beyond stop", "", 10, 8, 5, "Start Question: 5/10\n", "Finish Question: 4/10\n", 0},
      {"block start", "[CONFIG]startAt=3[/CONFIG]", 10, 1, 99999, "Start Question: 3/10 (Forced)\n",
       "Finish Question: 10/10\n", 8, "q3"},
      {"block stop", "[CONFIG]stopAt=0007[/CONFIG]", 10, 1, 99999, "Start Question: 1/10\n",
       "Finish Question: 7/10 (Forced)\n", 7, "q1"},
      {"block range", "[CONFIG]startAt=2;stopAt=3[/CONFIG]", 5, 1, 99999, "Start Question: 2/5 (Forced)\n",
       "Finish Question: 3/5 (Forced)\n", 2, "q2"},
      {"block stop beyond the questions", "[CONFIG]stopAt=40[/CONFIG]", 5, 1, 99999, "Start Question: 1/5\n",
       "Finish Question: 5/5 (Forced)\n", 5, "q1"},
      {"block values that are not numbers", "[CONFIG]startAt=x;stopAt=99999999999[/CONFIG]", 4, 1, 99999,
       "Start Question: 1/4 (Forced)\n", "Finish Question: 4/4 (Forced)\n", 4, "q1"},
      {"block values that are not numbers leave the command line's", "[CONFIG]startAt=;stopAt=-2[/CONFIG]", 6, 2,
       4, "Start Question: 2/6 (Forced)\n", "Finish Question: 4/6 (Forced)\n", 3, "q2"},
      {"block zeros are taken as 1", "[CONFIG]startAt=0;stopAt=0[/CONFIG]", 4, 1, 99999,
       "Start Question: 1/4 (Forced)\n", "Finish Question: 1/4 (Forced)\n", 1, "q1"},
      // The block's values win over the command line's.
      {"block range over the command line's", "[CONFIG]startAt=2;stopAt=3[/CONFIG]", 5, 4, 5,
       "Start Question: 2/5 (Forced)\n", "Finish Question: 3/5 (Forced)\n", 2, "q2"},
      {"block start over the command line's", "[CONFIG]startAt=2[/CONFIG]", 5, 4, 5,
       "Start Question: 2/5 (Forced)\n", "Finish Question: 5/5\n", 4, "q2"},
      {"block start beyond the command line's stop", "[CONFIG]startAt=4[/CONFIG]", 6, 1, 2,
       "Start Question: 4/6 (Forced)\n", "Finish Question: 4/6\n", 1, "q4"},
      {"block stop below the command line's start", "[CONFIG]stopAt=2[/CONFIG]", 6, 5, 99999,
       "Start Question: 2/6\n", "Finish Question: 2/6 (Forced)\n", 1, "q2"},
      {"crossed block values", "[CONFIG]startAt=5;stopAt=3[/CONFIG]", 6, 1, 99999,
       "Start Question: 3/6 (Forced)\n", "Finish Question: 3/6 (Forced)\n", 1, "q3"},
      // A block that switches exam mode on ignores the command line's range, as
      // exam mode on the command line does; its own range still holds.
      {"block exam mode drops the command line's range", "[CONFIG]examMode=1[/CONFIG]", 20, 13, 99999,
       "Start Question: 1/20\n", "Finish Question: 20/20\n", 20, "q1"},
      {"block exam mode keeps its own range", "[CONFIG]examMode=1;startAt=3[/CONFIG]", 10, 8, 9,
       "Start Question: 3/10 (Forced)\n", "Finish Question: 10/10\n", 8, "q3"},
      {"block exam mode off leaves the command line's range", "[CONFIG]examMode=0[/CONFIG]", 10, 8, 9,
       "Start Question: 8/10\n", "Finish Question: 9/10\n", 2, "q8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    runSettings().startAt = c.startAt;
    runSettings().stopAt = c.stopAt;
    const SetupRun run = load(c.block + numberedQuestions(c.questions));
    EXPECT_EQ(run.count, c.kept);
    ASSERT_EQ(questionList().size(), static_cast<size_t>(c.kept));
    if (c.kept > 0) {
      EXPECT_EQ(questionList().front()->text, c.first);
    }
    EXPECT_NE(run.intro.find(c.start + c.finish), std::string::npos) << run.intro;
  }
}

TEST_F(ExamSetupTest, TooOldProgramStopsWithTheIntroduction) {
  const struct {
    std::string version, shown;
  } cases[] = {{"111", "1.11"}, {"1000", "10.0"}, {"0111", "1.11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    SetUp();
    const SetupRun run = load("[CONFIG]minVersion=" + c.version + ";examMode=1[/CONFIG]" + kTwoQuestions);
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kVersionTooOld);
    const std::string expected =
        "Loading...\n[Q][0][Q][0][E]\n\nQuizz: 2 questions loaded!\n\nProgram Version: 1.10\n"
        "Exam Required Version: " + c.shown + " (Forced)\n"
        "Exam version: 1.10 - This software is too old for this exam (version " + c.shown + " required)...\n"
        "Please download the most recent version of this software!\n\nExiting!!!\n\n";
    EXPECT_EQ(run.intro, expected);
    EXPECT_EQ(run.out, expected);
    EXPECT_FALSE(runSettings().examMode);  // nothing of the block was applied
  }
}

TEST_F(ExamSetupTest, RequiredVersionTexts) {
  const struct {
    int32_t version;
    std::string shown;
  } cases[] = {{105, "1.05"}, {110, "1.10"}, {111, "1.11"}, {1000, "10.0"}, {5, "0.05"}, {0, "0.00"}};
  for (const auto& c : cases) EXPECT_EQ(formatRequiredVersion(c.version), c.shown) << c.version;
  // A minimum version that is not a plain number demands nothing.
  for (const std::string value : {"1.11", "abc", "", "-5", "99999999999"}) {
    SCOPED_TRACE(value);
    SetUp();
    const SetupRun run = load("[CONFIG]minVersion=" + value + "[/CONFIG]" + kTwoQuestions);
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kReady);
    EXPECT_EQ(run.intro.find("Required Version"), std::string::npos);
  }
}

TEST_F(ExamSetupTest, StudentsAuthorAndStartStamp) {
  runSettings().studentsFile = "class.txt";
  const SetupRun run = load("[A]no question yet[Q]one[1]a[A]Prof. Ana[Q]two[1]b", {{"--students", "class.txt"}});
  EXPECT_NE(run.intro.find("Students List: On (\"class.txt\");\nStart Question: 1/2\n"), std::string::npos);
  EXPECT_NE(run.intro.find("\nInput File: exam.txt\nExam Author: Prof. Ana\nStarted at: 2023-11-14 22:13:20\n"),
            std::string::npos)
      << run.intro;
  EXPECT_EQ(sessionTexts().startStamp, "20231114_221320");

  // The block names no class list: only the run settings do.
  SetUp();
  const SetupRun empty = load("[CONFIG]--students=class.txt;[/CONFIG]" + kTwoQuestions, {{"--students", ""}});
  EXPECT_NE(empty.intro.find("Students List: Off;\n"), std::string::npos);
  EXPECT_FALSE(classListInUse(runSettings()));
}

TEST_F(ExamSetupTest, BlockSettingsAreKeptForTheSession) {
  loadedConfig()["examMode"] = "0";
  loadedConfig()["other"] = "kept";
  load("[CONFIG]examMode=1;reportPassword=abc[/CONFIG]" + kTwoQuestions);
  EXPECT_EQ(loadedConfig()["examMode"], "1");
  EXPECT_EQ(loadedConfig()["reportPassword"], "abc");
  EXPECT_EQ(loadedConfig()["other"], "kept");
}

// Mental mode from the command line (which also switched retries off) meets a
// file that forces exam mode: the questions are read and run as in any exam.
TEST_F(ExamSetupTest, ForcedExamModeEndsMentalModeBeforeTheScan) {
  const struct {
    std::string name;
    std::string block;
    ArgumentMap args;
    bool mentalMode;
    bool retryMode;
  } cases[] = {
      {"exam mode forced", "[CONFIG]examMode=1[/CONFIG]", {{"--mentalMode", ""}}, false, true},
      {"exam mode forced, --retryOff given", "[CONFIG]examMode=1[/CONFIG]",
       {{"--mentalMode", ""}, {"--retryOff", ""}}, false, false},
      {"exam mode forced off", "[CONFIG]examMode=0[/CONFIG]", {{"--mentalMode", ""}}, true, false},
      {"no block", "", {{"--mentalMode", ""}}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    runSettings().mentalMode = true;
    runSettings().retryMode = false;
    const SetupRun run = load(c.block + "[Q]one[W]a[Q]two[1]b", c.args);
    EXPECT_EQ(runSettings().mentalMode, c.mentalMode);
    EXPECT_EQ(runSettings().retryMode, c.retryMode);
    ASSERT_EQ(questionList().size(), 2u);
    EXPECT_EQ(questionList()[0]->checkWritten, !c.mentalMode);
    const std::string mentalLine =
        c.mentalMode ? "Mental Mode: On (no points);\n" : "Mental Mode: Off (with points);\n";
    EXPECT_NE(run.intro.find(")" + std::string(c.block.empty() ? ";" : "; (Forced)") + "\n" + mentalLine),
              std::string::npos)
        << run.intro;
  }
}

// --- Web login, against a real server on 127.0.0.1 -------------------------

std::string webBlock(const HttpServer& server, const std::string& loginPath) {
  return "[CONFIG]webAuthUrl=" + server.url(loginPath) + ";webGradeUrl=" + server.url("/grade.php") +
         ";webReportUrl=" + server.url("/report.php") + "[/CONFIG]";
}

TEST_F(ExamSetupTest, WebLoginSucceedsOnExactlyOne) {
  HttpServer server;
  server.setReply("/login.php", {.body = "1"});
  ArgumentMap args = {{"--webAuthUser", "Ana Sá&co"}};
  ParseRecord record;
  record.tagBuffer.clear();
  const std::string text = webBlock(server, "/login.php") + kTwoQuestions + "[E]";
  std::string intro = "Loading...\n";
  int32_t count = 0;
  testing::internal::CaptureStdout();
  const ExamSetupOutcome outcome = parseQuestionFile(record, args, text, intro, count);
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(outcome, ExamSetupOutcome::kReady);
  EXPECT_EQ(out, "Contacting the server at " + server.url("/login.php") +
                     " to send the user name...\nWeb authentication successful for user \"Ana Sá&co\"...\n");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/login.php");
  EXPECT_EQ(requests[0].body, "u=Ana+S%C3%A1%26co");
  const WebState& web = webState();
  EXPECT_TRUE(web.webAuthRequired);
  EXPECT_TRUE(web.webAuthSucceeded);
  EXPECT_EQ(web.webAuthUser, "Ana Sá&co");
  EXPECT_EQ(web.webAuthUrl, server.url("/login.php"));
  EXPECT_EQ(web.webGradeUrl, server.url("/grade.php"));
  EXPECT_EQ(web.webReportUrl, server.url("/report.php"));
  EXPECT_EQ(args["--webAuthUrl"], web.webAuthUrl);
  EXPECT_EQ(args["--webGradeUrl"], web.webGradeUrl);
  EXPECT_EQ(args["--webReportUrl"], web.webReportUrl);
  EXPECT_NE(intro.find("Shuffle Options: On;\nWeb Authentication: User Ana Sá&co; (Forced)\n"
                       "Run Only Once Protection: Off;\n"),
            std::string::npos)
      << intro;
}

// A failed login says why, in words a teacher can act on; only a server that
// answered and said no may mean a wrong user name. Nothing goes to standard
// error.
TEST_F(ExamSetupTest, WebLoginFailuresSayTheirCause) {
  HttpServer server;
  const std::string refused = "http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort()) + "/login";
  const std::string longerThanSent = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n1";
  const qmtest::ShortPostTimeLimits limits(std::chrono::milliseconds(2000), std::chrono::milliseconds(300));
  const struct {
    std::string name;
    qmtest::HttpReply reply;
    std::string url;    // empty: the server's
    std::string cause;  // the start of the line after the failure line
    bool checkTheName;
  } cases[] = {
      {"zero", {.body = "0"}, "", "The server answered \"0\" with status 200 instead of \"1\"...\n", true},
      {"one and a line break", {.body = "1\n"}, "", "The server answered \"1\\n\" with status 200 instead of", true},
      {"empty reply", {.body = ""}, "", "The server answered with status 200 and no text instead of \"1\"...\n", true},
      {"forbidden", {.status = 403, .body = "no"}, "", "The server answered \"no\" with status 403 instead of", true},
      {"a terminal's escape", {.body = "\x1b[2J0"}, "", "The server answered \"\\x1B[2J0\" with status 200", true},
      {"not found", {.status = 404, .body = "0"}, "", "The server answered \"0\" with status 404 instead of", false},
      {"server error", {.status = 500, .body = ""}, "", "The server answered with status 500 and no text", false},
      {"moved to https",
       {.status = 302, .body = "", .headers = {{"Location", "https://127.0.0.1/login"}}},
       "",
       "The server answered with status 302, a move to \"https://127.0.0.1/login\" that is not followed, instead of",
       false},
      {"too long",
       {.body = std::string(kFormReplyLimit + 1, '1')},
       "",
       "The server answered with status 200 and more than 4 KB of text instead of \"1\"...\n",
       false},
      {"refused connection", {}, refused, "The program couldn't connect to the server (", false},
      {"silent server", {.neverAnswer = true}, "", "The server didn't answer within 0.3 seconds...\n", false},
      {"1, then silence",
       {.raw = longerThanSent, .ending = qmtest::HttpReply::Ending::kHold},
       "",
       "The server didn't answer within 0.3 seconds...\n",
       false},
      {"a length longer than sent",
       {.raw = longerThanSent},
       "",
       "The connection broke before the server's whole answer arrived (",
       false},
      {"reset after 1",
       {.raw = longerThanSent, .ending = qmtest::HttpReply::Ending::kReset},
       "",
       "The connection broke before the server's whole answer arrived (",
       false},
      {"chunked without its last chunk",
       {.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n1\r\n"},
       "",
       "The connection broke before the server's whole answer arrived (",
       false},
  };
  size_t requestsSoFar = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::string path = "/login" + std::to_string(&c - cases);
    server.setReply(path, c.reply);
    const std::string url = c.url.empty() ? server.url(path) : c.url;
    const SetupRun run = load("[CONFIG]webAuthUrl=" + url + "[/CONFIG]" + kTwoQuestions, {{"--webAuthUser", "ana"}});
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kWebLoginFailed);
    const std::string failed = "Contacting the server at " + url +
                               " to send the user name...\nWeb authentication failed for user \"ana\"...\n";
    ASSERT_TRUE(run.out.starts_with(failed)) << run.out;
    const std::string after = run.out.substr(failed.size());
    EXPECT_TRUE(after.starts_with(c.cause)) << after;
    const std::string check = "Check if the provided username is correct...\n";
    EXPECT_EQ(after.ends_with("...\n" + check), c.checkTheName) << after;
    EXPECT_EQ(qmtest::occurrences(after, "\n"), c.checkTheName ? 2 : 1) << after;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(webState().webAuthRequired);
    EXPECT_FALSE(webState().webAuthSucceeded);
    EXPECT_EQ(webState().webAuthUser, "");
    requestsSoFar += c.url.empty() ? 1 : 0;
    EXPECT_EQ(server.requests().size(), requestsSoFar);
  }
}

TEST_F(ExamSetupTest, ANotFoundReplyOfOneStillLogsIn) {
  HttpServer server;
  server.setReply("/login", {.status = 404, .body = "1"});
  const SetupRun run = load(webBlock(server, "/login") + kTwoQuestions, {{"--webAuthUser", "ana"}});
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kReady);
  EXPECT_TRUE(webState().webAuthSucceeded);
}

TEST_F(ExamSetupTest, WebLoginWithoutAddressOrUser) {
  HttpServer server;
  server.setReply("/login", {.body = "1"});
  // No user name: nothing is sent.
  SetupRun run = load(webBlock(server, "/login") + kTwoQuestions);
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kWebUserMissing);
  EXPECT_EQ(run.out,
            "You can only run this exam with web authentication, please provide your username with "
            "--webAuthUser...\n");
  EXPECT_TRUE(webState().webAuthRequired);
  // An empty address is a failed login, without a request.
  SetUp();
  run = load("[CONFIG]webAuthUrl=;webGradeUrl=x[/CONFIG]" + kTwoQuestions, {{"--webAuthUser", "ana"}});
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kWebLoginFailed);
  EXPECT_EQ(run.out,
            "Web authentication failed for user \"ana\"...\nThe exam gives no address to log in at (its webAuthUrl "
            "is empty)...\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(webState().webGradeUrl, "x");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ExamSetupTest, OnlyTheFileCommandsSkipTheLogin) {
  HttpServer server;
  server.setReply("/login", {.body = "0"});
  // The user cannot skip the login by naming a file command's option.
  SetupRun run = load(webBlock(server, "/login") + kTwoQuestions,
                      {{"--webAuthUser", "ana"}, {"--forceArguments", "exam.txt"}});
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kWebLoginFailed);
  EXPECT_EQ(server.requests().size(), 1u);

  SetUp();
  ParseRecord record;
  record.skipWebLogin = true;
  run = load(webBlock(server, "/login") + kTwoQuestions, {{"--webAuthUser", "ana"}}, record);
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kReady);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(webState().webAuthRequired);
  EXPECT_EQ(webState().webAuthUser, "ana");
  EXPECT_NE(run.intro.find("Web Authentication: User ana; (Forced)\n"), std::string::npos);
}

}  // namespace
}  // namespace qm
