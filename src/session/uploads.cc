#include "session/uploads.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>

#include "config/settings.h"
#include "security/report_files.h"
#include "session/form_reply_texts.h"
#include "util/ending_signals.h"

namespace qm {

namespace {

constexpr std::chrono::milliseconds kAfterPostMargin{2000};
// How often a wait without a screen looks for a signal that came.
constexpr std::chrono::milliseconds kSignalLook{50};

// An upload's thread, and whether its post is over. The thread is joined once
// it is: only then has it finished its own clean-up (libcurl's and libcrypto's
// per-thread state), which must not overlap the process's clean-up at exit.
struct Upload {
  std::thread thread;
  bool posted = false;
};

// A report on the machine only until the server confirms it.
struct UnconfirmedReport {
  KeptReport kept;
  bool confirmed = false;
};

struct RunningUploads {
  std::mutex lock;
  std::condition_variable ended;
  std::list<Upload> uploads;  // a list: a thread keeps a pointer to its entry
  std::string said;           // every line the uploads printed, in order
  std::chrono::milliseconds longestLimit{0};  // of the posts started
  std::optional<UnconfirmedReport> kept;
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

bool mayUpload(const UploadTarget& target, const std::string& url) {
  const WebState& web = target.web;
  return !url.empty() && web.webAuthRequired && web.webAuthSucceeded && !web.webAuthUser.empty() &&
         !target.followsRemoval;
}

template <typename Body>
void startUpload(Body body, const FormPostTimeLimits& limits) {
  RunningUploads& running = runningUploads();
  std::lock_guard<std::mutex> guard(running.lock);
  running.longestLimit = std::max(running.longestLimit, limits.total);
  Upload& upload = running.uploads.emplace_back();
  upload.thread = std::thread([body = std::move(body), &upload] {
    body();
    RunningUploads& done = runningUploads();
    std::lock_guard<std::mutex> guard(done.lock);
    upload.posted = true;
    done.ended.notify_all();
  });
}

bool allPosted(const RunningUploads& running) {
  return std::all_of(running.uploads.begin(), running.uploads.end(), [](const Upload& u) { return u.posted; });
}

// Joins the threads whose posts are over: each has only its own clean-up left.
void joinPosted() {
  RunningUploads& running = runningUploads();
  std::list<Upload> posted;
  {
    std::lock_guard<std::mutex> guard(running.lock);
    for (auto it = running.uploads.begin(); it != running.uploads.end();) {
      const auto next = std::next(it);
      if (it->posted) posted.splice(posted.end(), running.uploads, it);
      it = next;
    }
  }
  for (Upload& upload : posted) upload.thread.join();
}

std::chrono::milliseconds waitBound() {
  RunningUploads& running = runningUploads();
  std::lock_guard<std::mutex> guard(running.lock);
  return running.longestLimit + kAfterPostMargin;
}

// The wait was cut short by a signal: what the run says before it ends.
std::string stoppedLines(const std::string& reportSaid) {
  RunningUploads& running = runningUploads();
  std::lock_guard<std::mutex> guard(running.lock);
  std::string lines = "Stopped waiting for the server...\n";
  if (running.kept)
    lines += keptReportLine(running.kept->kept);
  else
    lines += reportSaid;
  return lines;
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
void sendGrade(const std::string& url, const std::string& user, float grade, const FormPostTimeLimits& limits) {
  const FormReply reply = postForm(url, {{"u", user}, {"v", formatGrade(grade)}}, limits);
  say(outcomeLines(reply, "exam grade", "Exam grade submitted successfuly to the server...\n"));
}

void sendReport(const std::string& url, const std::string& user, const std::string& report,
                const FormPostTimeLimits& limits) {
  const FormReply reply = postForm(url, {{"u", user}, {"report", doubleApostrophes(report)}}, limits);
  if (reply.isOne()) {
    RunningUploads& running = runningUploads();
    std::lock_guard<std::mutex> guard(running.lock);
    if (running.kept) running.kept->confirmed = true;
  }
  say(outcomeLines(reply, "report", "Report submitted successfuly to the server...\n"));
}

void startGradeUpload(const UploadTarget& target, float grade, const FormPostTimeLimits& limits) {
  const WebState& web = target.web;
  if (!mayUpload(target, web.webGradeUrl)) return;
  say(contactingLine(web.webGradeUrl, "the exam grade (" + formatGrade(grade) + ")", limits.total));
  startUpload([url = web.webGradeUrl, user = web.webAuthUser, grade, limits] { sendGrade(url, user, grade, limits); },
              limits);
}

void startReportUpload(const UploadTarget& target, const ExamInUse& exam, const std::string& report,
                       std::optional<std::time_t> keepUntilConfirmed, const FormPostTimeLimits& limits) {
  const WebState& web = target.web;
  if (!mayUpload(target, web.webReportUrl)) return;
  // On the disk before the wait begins: however the wait ends, nothing is lost.
  if (keepUntilConfirmed) {
    // A run that wrote no report of its own never moved its reports: this
    // one goes beside the question file first, as its first report would.
    ReportPlace place;
    UnconfirmedReport unconfirmed{keepFinalReport(exam, place, report, *keepUntilConfirmed)};
    RunningUploads& running = runningUploads();
    std::lock_guard<std::mutex> guard(running.lock);
    running.kept = std::move(unconfirmed);
  }
  say(contactingLine(web.webReportUrl, "the report", limits.total));
  startUpload([url = web.webReportUrl, user = web.webAuthUser, report,
               limits] { sendReport(url, user, report, limits); },
              limits);
}

bool waitForUploads(std::chrono::milliseconds bound) {
  RunningUploads& running = runningUploads();
  bool posted = false;
  {
    std::unique_lock<std::mutex> guard(running.lock);
    posted = running.ended.wait_for(guard, bound, [&] { return allPosted(running); });
  }
  joinPosted();
  return posted;
}

bool waitForUploads() { return waitForUploads(waitBound()); }

bool endUploads(const std::string& reportSaid, const UploadWaitShown& shown) {
  RunningUploads& running = runningUploads();
  {
    HeldEndingSignals held;
    const auto deadline = std::chrono::steady_clock::now() + waitBound();
    const auto over = [&] {
      if (held.caught() != 0 || std::chrono::steady_clock::now() >= deadline) return true;
      std::lock_guard<std::mutex> guard(running.lock);
      return allPosted(running);
    };
    if (shown) {
      shown(over);
    } else {
      std::unique_lock<std::mutex> guard(running.lock);
      while (!allPosted(running) && held.caught() == 0 && std::chrono::steady_clock::now() < deadline)
        running.ended.wait_for(guard, kSignalLook);
    }
    if (held.caught() != 0) {
      const std::string lines = stoppedLines(reportSaid);
      std::fwrite(lines.data(), 1, lines.size(), stdout);
      std::fflush(stdout);
      held.endNow();
    }
  }
  joinPosted();

  std::optional<UnconfirmedReport> kept;
  {
    std::lock_guard<std::mutex> guard(running.lock);
    kept.swap(running.kept);
  }
  if (!kept) return false;
  // The server has it, and the run keeps no report of its own.
  if (kept->confirmed) {
    dropKeptReport(kept->kept);
    return false;
  }
  say(keptReportLine(kept->kept));
  return !kept->kept.saved;
}

std::string uploadLines() {
  RunningUploads& running = runningUploads();
  std::lock_guard<std::mutex> guard(running.lock);
  return running.said;
}

}  // namespace qm
