#include "session/uploads.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>

#include "config/settings.h"
#include "session/form_post.h"
#include "support/fixture_keys.h"
#include "support/form_decode.h"
#include "support/http_server.h"

namespace qm {
namespace {

using qmtest::HttpReply;
using qmtest::HttpServer;

class UploadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    server.setReply("/grade", {.body = "1"});
    server.setReply("/report", {.body = "1"});
    target = UploadTarget{};
    WebState& web = target.web;
    web.webAuthRequired = true;
    web.webAuthSucceeded = true;
    web.webAuthUser = "ana";
    web.webGradeUrl = server.url("/grade");
    web.webReportUrl = server.url("/report");
  }

  // Starts both uploads as a run ends and waits for them; the paths posted to.
  std::multiset<std::string> uploadPaths() {
    startGradeUpload(target, 0.0f);
    startReportUpload(target, qmtest::fixtureKeys(), "report text", std::nullopt);
    EXPECT_TRUE(waitForUploads(std::chrono::seconds(20)));
    std::multiset<std::string> paths;
    for (const auto& request : server.requests()) paths.insert(request.path);
    return paths;
  }

  // Where the uploads go, as a run hands it down.
  UploadTarget target;
  HttpServer server;
};

TEST_F(UploadsTest, GradeText) {
  const std::pair<float, std::string> cases[] = {
      {87.5f, "87.5000"}, {100.0f, "100.0000"}, {0.0f, "0.0000"}, {33.333332f, "33.3333"}, {-2.5f, "-2.5000"}};
  for (const auto& [grade, text] : cases) EXPECT_EQ(formatGrade(grade), text);
  // A decimal comma of the environment does not reach the wire.
  if (std::setlocale(LC_ALL, "pt_PT.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    EXPECT_EQ(formatGrade(87.5f), "87.5000");
    std::setlocale(LC_ALL, "C");
  }
}

TEST_F(UploadsTest, ApostrophesAreDoubled) {
  EXPECT_EQ(doubleApostrophes("it's"), "it''s");
  EXPECT_EQ(doubleApostrophes("''"), "''''");
  EXPECT_EQ(doubleApostrophes("plain"), "plain");
  EXPECT_EQ(doubleApostrophes(""), "");
}

TEST_F(UploadsTest, WhichUploadsStart) {
  struct Case {
    const char* name;
    bool required, succeeded;
    std::string user;
    bool gradeUrl, reportUrl;
    std::multiset<std::string> paths;
  };
  const Case cases[] = {
      {"all set", true, true, "ana", true, true, {"/grade", "/report"}},
      {"grade only", true, true, "ana", true, false, {"/grade"}},
      {"report only", true, true, "ana", false, true, {"/report"}},
      {"no login demanded", false, true, "ana", true, true, {}},
      {"login failed", true, false, "ana", true, true, {}},
      {"no user", true, true, "", true, true, {}},
  };
  for (const Case& c : cases) {
    HttpServer fresh;
    fresh.setReply("/grade", {.body = "1"});
    fresh.setReply("/report", {.body = "1"});
    WebState& web = target.web;
    web.webAuthRequired = c.required;
    web.webAuthSucceeded = c.succeeded;
    web.webAuthUser = c.user;
    web.webGradeUrl = c.gradeUrl ? fresh.url("/grade") : "";
    web.webReportUrl = c.reportUrl ? fresh.url("/report") : "";
    startGradeUpload(target, 0.0f);
    startReportUpload(target, qmtest::fixtureKeys(), "r", std::nullopt);
    EXPECT_TRUE(waitForUploads(std::chrono::seconds(20))) << c.name;
    std::multiset<std::string> paths;
    for (const auto& request : fresh.requests()) paths.insert(request.path);
    EXPECT_EQ(paths, c.paths) << c.name;
  }
}

TEST_F(UploadsTest, FieldsAndSuccessLines) {
  testing::internal::CaptureStdout();
  startGradeUpload(target, 87.5f);
  startReportUpload(target, qmtest::fixtureKeys(), "Question: it's \"here\" & 100%\n", std::nullopt);
  ASSERT_TRUE(waitForUploads(std::chrono::seconds(20)));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Exam grade submitted successfuly to the server...\n"), std::string::npos);
  EXPECT_NE(out.find("Report submitted successfuly to the server...\n"), std::string::npos);
  for (const auto& request : server.requests()) {
    const auto fields = qmtest::decodeFormBody(request.body);
    if (request.path == "/grade") {
      EXPECT_EQ(fields, (std::map<std::string, std::string>{{"u", "ana"}, {"v", "87.5000"}}));
    } else {
      EXPECT_EQ(fields,
                (std::map<std::string, std::string>{{"u", "ana"}, {"report", "Question: it''s \"here\" & 100%\n"}}));
    }
  }
}

// Only the whole reply "1" is a success. Anything else says what became of
// the grade, and why: a reply was not accepted, a reply that never came whole
// leaves the grade unconfirmed (the server may have it), and a grade that never
// left was not sent.
TEST_F(UploadsTest, OnlyTheWholeReplyOneCountsAsSuccess) {
  const std::string longerThanSent = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n1";
  const std::string notAccepted = "The server didn't accept the exam grade, please tell your teacher...\n";
  const std::string notConfirmed = "The server didn't confirm the exam grade, please tell your teacher...\n";
  const std::string notSent = "The exam grade wasn't sent to the server, please tell your teacher...\n";
  const std::string mayHaveArrived = "; the exam grade may have arrived...\n";
  const struct {
    std::string name;
    HttpReply reply;
    std::string headline;  // empty: the success line
    std::string cause;     // the start of the next line
    std::string causeEnd;
  } cases[] = {
      {"one", {.body = "1"}, "", "", ""},
      {"one, created", {.status = 201, .body = "1"}, "", "", ""},
      // A script that printed "1" and then failed.
      {"one, then a failure",
       {.status = 500, .body = "1"},
       notAccepted,
       "The server reported a failure with status 500 (its answer: \"1\")",
       "...\n"},
      {"one, not found", {.status = 404, .body = "1"}, notAccepted, "The server reported a failure with status 404", "...\n"},
      {"OK", {.body = "OK"}, notAccepted, "The server answered \"OK\" with status 200", "instead of \"1\"...\n"},
      {"one and a line break", {.body = "1\n"}, notAccepted, "The server answered \"1\\n\"", "...\n"},
      {"empty", {.body = ""}, notAccepted, "The server answered with status 200 and no text", "...\n"},
      {"too long",
       {.body = std::string(kFormReplyLimit + 1, '1')},
       notAccepted,
       "The server answered with status 200 and more than 4 KB",
       "...\n"},
      {"a length longer than sent",
       {.raw = longerThanSent},
       notConfirmed,
       "The connection broke before",
       mayHaveArrived},
      {"reset after 1",
       {.raw = longerThanSent, .ending = HttpReply::Ending::kReset},
       notConfirmed,
       "The connection broke before",
       mayHaveArrived},
      {"1, then silence",
       {.raw = longerThanSent, .ending = HttpReply::Ending::kHold},
       notConfirmed,
       "The server didn't answer within 0.3 seconds",
       mayHaveArrived},
  };
  const FormPostTimeLimits limits{std::chrono::milliseconds(2000), std::chrono::milliseconds(300)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpServer fresh;
    fresh.setReply("/grade", c.reply);
    target.web.webGradeUrl = fresh.url("/grade");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    startGradeUpload(target, 0.0f, limits);
    ASSERT_TRUE(waitForUploads(std::chrono::seconds(20)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string contacting = "Contacting the server at " + fresh.url("/grade") +
                                   " to send the exam grade (0.0000), waiting 0.3 seconds at most...\n";
    ASSERT_TRUE(out.starts_with(contacting)) << out;
    const std::string said = out.substr(contacting.size());
    if (c.headline.empty()) {
      EXPECT_EQ(said, "Exam grade submitted successfuly to the server...\n");
      continue;
    }
    ASSERT_TRUE(said.starts_with(c.headline)) << said;
    EXPECT_TRUE(said.substr(c.headline.size()).starts_with(c.cause)) << said;
    EXPECT_TRUE(said.ends_with(c.causeEnd)) << said;
    EXPECT_EQ(said.find("submitted"), std::string::npos) << said;
  }
  // A grade that never left.
  target.web.webGradeUrl = "http://127.0.0.1:" + std::to_string(qmtest::unusedLocalPort()) + "/grade";
  testing::internal::CaptureStdout();
  startGradeUpload(target, 0.0f);
  ASSERT_TRUE(waitForUploads(std::chrono::seconds(20)));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(notSent + "The program couldn't connect to the server ("), std::string::npos) << out;
}

TEST_F(UploadsTest, SlowServerIsWaitedFor) {
  server.setReply("/grade", {.body = "1", .delay = std::chrono::milliseconds(1000)});
  target.web.webReportUrl.clear();
  testing::internal::CaptureStdout();
  startGradeUpload(target, 0.0f);
  EXPECT_FALSE(waitForUploads(std::chrono::milliseconds(1)));
  EXPECT_TRUE(waitForUploads());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Contacting the server at " + server.url("/grade") +
                " to send the exam grade (0.0000), waiting 60 seconds at most...\nExam grade submitted successfuly to "
                "the server...\n");
}

// The end of a thread that a test watches: a thread that writes to
// markingStream gets a thread-exit destructor, which holds the thread's end
// back until the test has looked (at most 0.2 s) and then notes it.
struct ThreadEnd {
  std::mutex lock;
  std::condition_variable changed;
  bool looked = false;
  bool ended = false;
  pthread_key_t key{};
};

ThreadEnd& threadEnd() {
  static ThreadEnd state;
  return state;
}

void holdAndNoteTheEnd(void*) {
  ThreadEnd& state = threadEnd();
  std::unique_lock<std::mutex> guard(state.lock);
  state.changed.wait_for(guard, std::chrono::milliseconds(200), [&] { return state.looked; });
  state.ended = true;
  state.changed.notify_all();
}

ssize_t markTheWriter(void*, const char*, size_t size) {
  pthread_setspecific(threadEnd().key, &threadEnd());
  return static_cast<ssize_t>(size);
}

FILE* markingStream() { return fopencookie(nullptr, "w", {nullptr, markTheWriter, nullptr, nullptr}); }

// An upload thread ends after its post: libcurl's and libcrypto's state of
// the thread is freed then, which must not overlap their clean-up as the
// process ends. So the wait lasts until the thread has ended.
TEST_F(UploadsTest, TheWaitLastsUntilTheUploadThreadHasEnded) {
  ThreadEnd& state = threadEnd();
  ASSERT_EQ(pthread_key_create(&state.key, holdAndNoteTheEnd), 0);
  target.web.webReportUrl.clear();
  FILE* const console = stdout;
  stdout = markingStream();  // the grade's success line marks its thread
  startGradeUpload(target, 0.0f);
  const bool waited = waitForUploads(std::chrono::seconds(20));
  bool endedFirst = false;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    endedFirst = state.ended;
    state.looked = true;
  }
  state.changed.notify_all();
  {
    std::unique_lock<std::mutex> guard(state.lock);
    state.changed.wait_for(guard, std::chrono::seconds(20), [&] { return state.ended; });
  }
  std::fclose(stdout);
  stdout = console;
  pthread_key_delete(state.key);
  EXPECT_TRUE(waited);
  EXPECT_TRUE(endedFirst) << "the wait ended while the upload thread was still ending";
}

TEST_F(UploadsTest, WaitIsBoundedByThePostTimeLimit) {
  server.setReply("/grade", {.neverAnswer = true});
  target.web.webReportUrl.clear();
  testing::internal::CaptureStdout();
  startGradeUpload(target, 0.0f, {std::chrono::milliseconds(200), std::chrono::milliseconds(300)});
  EXPECT_TRUE(waitForUploads());  // the post gives up, and the thread ends
  EXPECT_NE(testing::internal::GetCapturedStdout().find("The server didn't answer within 0.3 seconds"),
            std::string::npos);
}

TEST_F(UploadsTest, ProcessEndsCleanlyWhileAnUploadIsStillPosting) {
  // The child is a fresh run of this test binary, not a fork of a process
  // whose server thread may hold allocator locks.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  server.setReply("/grade", {.neverAnswer = true});
  server.setReply("/report", {.neverAnswer = true});
  // The child ends the ordinary way (static destructors and all) while both
  // of its upload threads are still inside their posts.
  EXPECT_EXIT(
      {
        startGradeUpload(target, 0.0f);
        startReportUpload(target, qmtest::fixtureKeys(), "r", std::nullopt);
        if (!server.waitForRequests(2)) std::_Exit(3);
        std::exit(waitForUploads(std::chrono::milliseconds(200)) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(UploadsTest, NoUploadMeansNoWait) {
  target.web.webAuthRequired = false;
  startGradeUpload(target, 0.0f);
  startReportUpload(target, qmtest::fixtureKeys(), "r", std::nullopt);
  EXPECT_TRUE(waitForUploads(std::chrono::milliseconds(0)));
  EXPECT_EQ(uploadPaths().size(), 0u);
}

}  // namespace
}  // namespace qm
