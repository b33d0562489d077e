/*
 * Tests the web login as the exam set-up runs it, against a local HTTP server. Each load applies a
 * [CONFIG] block whose webAuthUrl points at that server. The tests then check the set-up outcome,
 * the printed lines, the requests the server recorded, and the web state the load settled. The
 * fixture resets global state, run settings and the current file in SetUp, and copies back what
 * each load settled. A test that loops over cases calls SetUp itself so each case starts fresh.
 * The failure cases use short time limits so that silent servers fail within a fraction of a
 * second.
 */
#include "session/web_login.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "config/settings.h"
#include "questions/exam_setup.h"
#include "questions/question_file.h"
#include "questions/question_list.h"
#include "session/form_post.h"
#include "support/fixture_keys.h"
#include "support/http_server.h"
#include "support/setup_runs.h"
#include "support/text_counts.h"

namespace qm {
namespace {

using qmtest::HttpServer;
using qmtest::SetupRun;

// The web login as the exam set-up runs it while it applies a question
// file's [CONFIG] block, against a real server on 127.0.0.1.
class WebLoginTest : public testing::Test {
 protected:
  // The looping tests call this again for each case, so every case starts from default settings
  // and the same current file name.
  void SetUp() override {
    initGlobalState();
    settings = RunSettings{};
    settings.guiMode = true;  // as main leaves it without --terminal
    files.currentFile = "exam.txt";
  }

  // Loads `text` as the session does: "[E]" appended, "Loading...\n" first;
  // the login waits at most `limits`.
  SetupRun load(const std::string& text, const std::vector<std::string>& words = {}, ParseOptions record = {},
                const FormPostTimeLimits& limits = {}) {
    // The login gets a null `said`, so the only record of what it printed is the output
    // loadWithSetup captures. Settings and web state are copied back so a test can read them from
    // the fixture after the call.
    SetupRun run = qmtest::loadWithSetup(text, words, std::move(record), settings, webLogin(limits, nullptr),
                                         files);
    settings = run.run;
    web = run.web;
    return run;
  }

  // The run settings a load starts from, then as it settled them, and the
  // web state it settled.
  RunSettings settings;
  // Holds the state from the most recent load only, including a failed one, which is what the
  // failure cases inspect.
  WebState web;
  // The exam in use, as main hands it over.
  ExamInUse files = qmtest::fixtureKeys();
};

// A minimal question list appended after each [CONFIG] block, so the load has questions to reach
// kReady once the login passes.
const std::string kTwoQuestions = "[Q]one[1]a[Q]two[1]b";

// All three addresses point at `server` and only the login path varies. Settings inside the block
// are separated by semicolons.
std::string webBlock(const HttpServer& server, const std::string& loginPath) {
  return "[CONFIG]webAuthUrl=" + server.url(loginPath) + ";webGradeUrl=" + server.url("/grade.php") +
         ";webReportUrl=" + server.url("/report.php") + "[/CONFIG]";
}

// Calls parseQuestionFile directly instead of load, so it can pass its own `said` and compare it
// with the captured output.
TEST_F(WebLoginTest, WebLoginSucceedsOnExactlyOne) {
  HttpServer server;
  server.setReply("/login.php", {.body = "1"});
  const CommandLine commandLine = qmtest::commandLineOf({"--webAuthUser", "Ana Sá&co"});
  ParseOptions record;
  const std::string text = webBlock(server, "/login.php") + kTwoQuestions + "[E]";
  testing::internal::CaptureStderr();
  std::string said;
  // Default limits give the 60-second wait that the contacting line below names.
  const LoadedExam exam =
      parseQuestionFile(record, commandLine, settings, files, text, "Loading...\n", webLogin({}, &said));
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(exam.outcome, ExamSetupOutcome::kReady);
  EXPECT_EQ(err, "Contacting the server at " + server.url("/login.php") +
                     " to send the user name, waiting 60 seconds at most...\nWeb authentication successful for user "
                     "\"Ana Sá&co\"...\n");
  // `said` receives exactly what the login wrote, neither more nor less.
  EXPECT_EQ(said, err);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/login.php");
  // Form encoding of "Ana Sá&co": the space becomes '+', á becomes its two UTF-8 bytes %C3%A1, and
  // '&' is escaped as %26 so it cannot split the field.
  EXPECT_EQ(requests[0].body, "u=Ana+S%C3%A1%26co");
  const WebState& web = exam.web;
  // The block's three addresses and the command-line user all end up in the settled web state.
  EXPECT_TRUE(web.webAuthRequired);
  EXPECT_TRUE(web.webAuthSucceeded);
  EXPECT_EQ(web.webAuthUser, "Ana Sá&co");
  EXPECT_EQ(web.webAuthUrl, server.url("/login.php"));
  EXPECT_EQ(web.webGradeUrl, server.url("/grade.php"));
  EXPECT_EQ(web.webReportUrl, server.url("/report.php"));
  // The intro lists the login as forced, between the neighbouring settings lines.
  EXPECT_NE(exam.intro.find("Shuffle Options: On;\nWeb Authentication: User Ana Sá&co; (Forced)\n"
                            "Run Only Once Protection: Off;\n"),
            std::string::npos)
      << exam.intro;
}

// A failed login says why, in words a teacher can act on; only a server that
// answered and said no may mean a wrong user name. Nothing goes to standard
// error.
TEST_F(WebLoginTest, WebLoginFailuresSayTheirCause) {
  HttpServer server;
  // Nothing listens on this port, so the connection is refused and the server records no request
  // for this case.
  const std::string refused = "http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort()) + "/login";
  // Announces five bytes of body but sends only one. Each case's ending then decides whether the
  // server holds the connection, resets it, or lets it end.
  const std::string longerThanSent = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n1";
  // The contacting line below names 0.3 seconds, so the 300 ms value is the limit it reports, and
  // the one the silent cases run into.
  const FormPostTimeLimits limits{std::chrono::milliseconds(2000), std::chrono::milliseconds(300)};
  const struct {
    std::string name;
    qmtest::HttpReply reply;
    std::string url;    // empty: the server's
    std::string cause;  // the start of the line after the failure line
    // True only in the cases where a server answered and refused, which are the cases that should
    // end with the advice to check the user name.
    bool checkTheName;
  } cases[] = {
      {"zero", {.body = "0"}, "", "The server answered \"0\" with status 200 instead of \"1\"...\n", true},
      // A "1" that the script wraps is the script's doing, not a wrong name.
      {"one and a line break",
       {.body = "1\n"},
       "",
       "The server answered \"1\\n\" with status 200 instead of \"1\" alone: no blank, line break or byte-order "
       "mark may go with it...\n",
       false},
      {"a blank and one", {.body = " 1"}, "", "The server answered \" 1\" with status 200 instead of \"1\" alone", false},
      {"a byte-order mark and one",
       {.body = "\xEF\xBB\xBF" "1"},
       "",
       "The server answered \"\\xEF\\xBB\\xBF1\" with status 200 instead of \"1\" alone",
       false},
      {"empty reply", {.body = ""}, "", "The server answered with status 200 and no text instead of \"1\"...\n", true},
      {"forbidden",
       {.status = 403, .body = "no"},
       "",
       "The server reported a failure with status 403 (its answer: \"no\")...\n",
       true},
      {"a terminal's escape", {.body = "\x1b[2J0"}, "", "The server answered \"\\x1B[2J0\" with status 200", true},
      {"not found",
       {.status = 404, .body = "0"},
       "",
       "The server reported a failure with status 404 (its answer: \"0\")...\n",
       false},
      {"server error", {.status = 500, .body = ""}, "", "The server reported a failure with status 500 (with no text)", false},
      // A script that prints "1" and then fails: the status says it failed.
      {"one, then a failure",
       {.status = 500, .body = "1"},
       "",
       "The server reported a failure with status 500 (its answer: \"1\")...\n",
       false},
      {"one, not found", {.status = 404, .body = "1"}, "", "The server reported a failure with status 404", false},
      {"one, moved", {.status = 301, .body = "1"}, "", "The server answered \"1\" with status 301 instead of", false},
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
  // One server serves every case, so the expected request count accumulates across the loop.
  size_t requestsSoFar = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets settings and the current file, but the server keeps its replies and its recorded
    // requests.
    SetUp();
    // Each case gets its own path from its index (/login0, /login1, ...), so one case's reply
    // never replaces another's.
    const std::string path = "/login" + std::to_string(&c - cases);
    server.setReply(path, c.reply);
    const std::string url = c.url.empty() ? server.url(path) : c.url;
    const SetupRun run =
        load("[CONFIG]webAuthUrl=" + url + "[/CONFIG]" + kTwoQuestions, {"--webAuthUser", "ana"}, {}, limits);
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kWebLoginFailed);
    const std::string failed = "Contacting the server at " + url +
                               " to send the user name, waiting 0.3 seconds at most...\nWeb authentication failed for "
                               "user \"ana\"...\n";
    // An ASSERT failure returns from the whole test body, so the remaining cases are skipped too.
    ASSERT_TRUE(run.err.starts_with(failed)) << run.err;
    const std::string after = run.err.substr(failed.size());
    // `cause` is only a prefix, so several cases give just the start of the line.
    EXPECT_TRUE(after.starts_with(c.cause)) << after;
    const std::string check = "Check if the provided username is correct...\n";
    // The advice, when present, must be the last line, directly after the cause line's "...\n".
    EXPECT_EQ(after.ends_with("...\n" + check), c.checkTheName) << after;
    // Checks that the cause is a single line: one newline without the advice, two with it.
    EXPECT_EQ(qmtest::occurrences(after, "\n"), c.checkTheName ? 2 : 1) << after;
    // Every line goes to the error stream; nothing goes to the output stream.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(web.webAuthRequired);
    EXPECT_FALSE(web.webAuthSucceeded);
    // A failed login leaves the user name unrecorded even though it was given on the command line.
    EXPECT_EQ(web.webAuthUser, "");
    // The refused-connection case never reaches this server, so only cases that use the server's
    // own address add a request.
    requestsSoFar += c.url.empty() ? 1 : 0;
    EXPECT_EQ(server.requests().size(), requestsSoFar);
  }
}

// Any success status lets the student in with its "1".
TEST_F(WebLoginTest, AnySuccessStatusWithOneLogsIn) {
  // Each status gets a fresh server as well as fresh settings, so the requests never mix.
  for (const int status : {200, 201, 202}) {
    SCOPED_TRACE(status);
    SetUp();
    HttpServer server;
    server.setReply("/login", {.status = status, .body = "1"});
    const SetupRun run = load(webBlock(server, "/login") + kTwoQuestions, {"--webAuthUser", "ana"});
    EXPECT_EQ(run.outcome, ExamSetupOutcome::kReady) << run.err;
    EXPECT_TRUE(web.webAuthSucceeded);
  }
}

TEST_F(WebLoginTest, WebLoginWithoutAddressOrUser) {
  HttpServer server;
  server.setReply("/login", {.body = "1"});
  // No user name: nothing is sent.
  SetupRun run = load(webBlock(server, "/login") + kTwoQuestions);
  // A missing user stops the load before any request is made.
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kWebUserMissing);
  EXPECT_EQ(run.err,
            "You can only run this exam with web authentication, please provide your username with "
            "--webAuthUser...\n");
  // The block alone marks the login as required, even without a user.
  EXPECT_TRUE(web.webAuthRequired);
  // An empty address is a failed login, without a request.
  SetUp();
  // webGradeUrl=x shows that the block's other settings still apply after the empty address fails.
  run = load("[CONFIG]webAuthUrl=;webGradeUrl=x[/CONFIG]" + kTwoQuestions, {"--webAuthUser", "ana"});
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kWebLoginFailed);
  EXPECT_EQ(run.err,
            "Web authentication failed for user \"ana\"...\nThe exam gives no address to log in at (its webAuthUrl "
            "is empty)...\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(web.webGradeUrl, "x");
  // Neither half of the test sent anything to the server.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebLoginTest, OnlyTheFileCommandsSkipTheLogin) {
  HttpServer server;
  server.setReply("/login", {.body = "0"});
  // The user cannot skip the login by naming a file command's option.
  SetupRun run = load(webBlock(server, "/login") + kTwoQuestions,
                      {"--webAuthUser", "ana", "--forceArguments", "exam.txt"});
  // Naming a file command's option still sends the request, and the "0" reply fails the login.
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kWebLoginFailed);
  EXPECT_EQ(server.requests().size(), 1u);

  SetUp();
  ParseOptions record;
  // skipWebLogin comes from the caller's ParseOptions, not from the command line. It skips the
  // request and leaves the login not required, while the user name is still kept.
  record.skipWebLogin = true;
  run = load(webBlock(server, "/login") + kTwoQuestions, {"--webAuthUser", "ana"}, record);
  EXPECT_EQ(run.outcome, ExamSetupOutcome::kReady);
  EXPECT_EQ(run.out + run.err, "");
  // The count stays at one: that request came from the first load, and this load sent none.
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(web.webAuthRequired);
  EXPECT_EQ(web.webAuthUser, "ana");
  EXPECT_NE(run.intro.find("Web Authentication: User ana; (Forced)\n"), std::string::npos);
}

}  // namespace
}  // namespace qm
