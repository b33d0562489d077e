#include "session/uploads.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "config/settings.h"
#include "security/report_files.h"
#include "session/form_post.h"
#include "session/form_reply_texts.h"
#include "session/session_flags.h"

namespace qm {

namespace {

constexpr std::chrono::milliseconds kAfterPostMargin{2000};

// An upload's thread, and whether its post is over. The thread is joined once
// it is: only then has it finished its own clean-up (libcurl's and libcrypto's
// per-thread state), which must not overlap the process's clean-up at exit.
struct Upload {
  std::thread thread;
  bool posted = false;
};

struct RunningUploads {
  std::mutex lock;
  std::condition_variable ended;
  std::list<Upload> uploads;  // a list: a thread keeps a pointer to its entry
  std::string said;           // every line the uploads printed, in order
  std::optional<std::string> unconfirmedReport;  // a report to keep that has no "1" yet
};

// Leaked on purpose: an upload still running when the process ends must not
// find it destroyed, nor its thread object (never joined then) end the process.
RunningUploads& runningUploads() {
  static RunningUploads* uploads = new RunningUploads;
  return *uploads;
}

// Prints `lines` in one piece (the other upload may print too) and keeps them.
void say(const std::string& lines) {
  RunningUploads& running = runningUploads();
  std::lock_guard<std::mutex> guard(running.lock);
  std::fputs(lines.c_str(), stdout);
  std::fflush(stdout);
  running.said += lines;
}

// What came of an upload of `subject` ("exam grade"): `confirmed` on "1", else
// a line on what became of it and one on why.
std::string outcomeLines(const FormReply& reply, const std::string& subject, const char* confirmed) {
  if (reply.isOne()) return confirmed;
  std::string headline;
  if (reply.end == PostEnd::kAnswered || reply.end == PostEnd::kReplyTooLong)
    headline = "The server didn't accept the " + subject;
  else if (mayHaveArrived(reply))
    headline = "The server didn't confirm the " + subject;
  else
    headline = "The " + subject + " wasn't sent to the server";
  return headline + ", please tell your teacher...\n" + postProblemLine(reply, "the " + subject);
}

bool mayUpload(const std::string& url) {
  const WebState& web = webState();
  return !url.empty() && web.webAuthRequired && web.webAuthSucceeded && !web.webAuthUser.empty() &&
         !sessionFlags().followsRemoval;
}

template <typename Body>
void startUpload(Body body) {
  RunningUploads& running = runningUploads();
  std::lock_guard<std::mutex> guard(running.lock);
  Upload& upload = running.uploads.emplace_back();
  upload.thread = std::thread([body = std::move(body), &upload] {
    body();
    RunningUploads& done = runningUploads();
    std::lock_guard<std::mutex> guard(done.lock);
    upload.posted = true;
    done.ended.notify_all();
  });
}

}  // namespace

std::string formatGrade(float grade) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, grade, std::chars_format::fixed, 4);
  return std::string(text, result.ptr);
}

std::string doubleApostrophes(std::string_view text) {
  std::string doubled;
  doubled.reserve(text.size());
  for (char c : text) {
    doubled += c;
    if (c == '\'') doubled += c;
  }
  return doubled;
}

// A refusal is said too, with its cause: the student is the one who can tell
// the teacher.
void sendGrade(const std::string& url, const std::string& user, float grade) {
  const FormReply reply = postForm(url, {{"u", user}, {"v", formatGrade(grade)}});
  say(outcomeLines(reply, "exam grade", "Exam grade submitted successfuly to the server...\n"));
}

void sendReport(const std::string& url, const std::string& user, const std::string& report) {
  const FormReply reply = postForm(url, {{"u", user}, {"report", doubleApostrophes(report)}});
  if (reply.isOne()) {
    RunningUploads& running = runningUploads();
    std::lock_guard<std::mutex> guard(running.lock);
    running.unconfirmedReport.reset();
  }
  say(outcomeLines(reply, "report", "Report submitted successfuly to the server...\n"));
}

void startGradeUpload(float grade) {
  const WebState& web = webState();
  if (!mayUpload(web.webGradeUrl)) return;
  say(contactingLine(web.webGradeUrl, "the exam grade (" + formatGrade(grade) + ")"));
  startUpload([url = web.webGradeUrl, user = web.webAuthUser, grade] { sendGrade(url, user, grade); });
}

void startReportUpload(const std::string& report, bool keptUnconfirmed) {
  const WebState& web = webState();
  if (!mayUpload(web.webReportUrl)) return;
  say(contactingLine(web.webReportUrl, "the report"));
  if (keptUnconfirmed) {
    RunningUploads& running = runningUploads();
    std::lock_guard<std::mutex> guard(running.lock);
    running.unconfirmedReport = report;
  }
  startUpload([url = web.webReportUrl, user = web.webAuthUser, report] { sendReport(url, user, report); });
}

bool waitForUploads(std::chrono::milliseconds bound) {
  RunningUploads& running = runningUploads();
  std::list<Upload> posted;
  bool allPosted = false;
  {
    std::unique_lock<std::mutex> guard(running.lock);
    const auto over = [](const Upload& upload) { return upload.posted; };
    allPosted = running.ended.wait_for(
        guard, bound, [&] { return std::all_of(running.uploads.begin(), running.uploads.end(), over); });
    for (auto it = running.uploads.begin(); it != running.uploads.end();) {
      const auto next = std::next(it);
      if (it->posted) posted.splice(posted.end(), running.uploads, it);
      it = next;
    }
  }
  // Their posts are over: each thread has only its own clean-up left.
  for (Upload& upload : posted) upload.thread.join();
  return allPosted;
}

bool waitForUploads() { return waitForUploads(formPostTimeLimits().total + kAfterPostMargin); }

void endUploads() {
  waitForUploads();
  std::optional<std::string> report;
  {
    RunningUploads& running = runningUploads();
    std::lock_guard<std::mutex> guard(running.lock);
    report.swap(running.unconfirmedReport);
  }
  // Without a report of the run's own, what the server did not confirm would
  // be lost: it is kept as a final report is, where the line says.
  if (!report) return;
  std::string line;
  saveFinalReport(*report, &line);
  RunningUploads& running = runningUploads();
  std::lock_guard<std::mutex> guard(running.lock);
  running.said += line;
}

std::string uploadLines() {
  RunningUploads& running = runningUploads();
  std::lock_guard<std::mutex> guard(running.lock);
  return running.said;
}

}  // namespace qm
