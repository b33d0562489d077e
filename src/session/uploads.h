// The grade and report uploads at the end of a run.
//
// When the exam demanded a web login that succeeded, the run's grade and its
// report are posted (postForm) to the web addresses of the question file,
// each on a thread of its own that owns copies of its address, user and
// text (the grade among them). Each upload says, as it starts, where it goes,
// what it sends and the longest it waits. The server's "1" (FormReply::isOne)
// prints a success line; anything else a line on what became of the grade or
// the report (not accepted, not confirmed, not sent) and one on why. Nothing
// is retried. A run that writes no report of its own has its report written
// on the machine before the upload starts, so that no way the wait ends loses
// it: it is taken back once the server confirms it, and otherwise stays, and
// the run says where.
//
// The threads never touch anything that is destroyed at exit: their
// bookkeeping lives for the whole process. Before the program ends, the main
// thread waits for them in endUploads, bounded by the time limit of a post,
// so an upload is not cut off half-way; it joins every thread whose post is
// over, so none is still ending (freeing libcurl's and libcrypto's per-thread
// state) while the process cleans those libraries up at exit. Only a post
// still running at the bound is left to be cut off at exit. A signal that
// would end the program during that wait (Ctrl+C outside an exam) ends it as
// ever, once the run has said where its report is. Starting, waiting and
// ending: main thread only.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "session/form_post.h"

namespace qm {

/// Where a run's grade and report go, and whether they may: the web state
/// its load settled, and whether the run follows a removal of the
/// protections (it then sends nothing).
struct UploadTarget {
  WebState web;
  bool followsRemoval = false;
};

/// "87.5000": fixed notation with four decimals and a point, in any locale.
std::string formatGrade(float grade);

/// Every apostrophe written twice, every other byte once.
std::string doubleApostrophes(std::string_view text);

/// Starts the upload of `grade` (the run's total points in percent) within
/// `limits` when the target's webGradeUrl is set, its web login was required
/// and succeeded, the user name is not empty and the run does not follow a
/// removal of the protections; returns at once.
void startGradeUpload(const UploadTarget& target, float grade, const FormPostTimeLimits& limits = {});

/// Starts the report upload of `report` under the same conditions with
/// webReportUrl; returns at once. With `keepUntilConfirmed` (the run wrote
/// no report of its own), the report is first written as a final report of
/// `exam` named by that end time (keepFinalReport), quietly; endUploads takes
/// it back when the server confirms it and says where it is otherwise.
void startReportUpload(const UploadTarget& target, const ExamInUse& exam, const std::string& report,
                       std::optional<std::time_t> keepUntilConfirmed, const FormPostTimeLimits& limits = {});

/// The thread bodies: post {"u", "v"} and {"u", "report"}.
void sendGrade(const std::string& url, const std::string& user, float grade, const FormPostTimeLimits& limits = {});
void sendReport(const std::string& url, const std::string& user, const std::string& report,
                const FormPostTimeLimits& limits = {});

/// Waits until every upload started so far has ended, at most `bound`; true
/// when none is left running. Each upload whose post is over has then ended
/// altogether, its thread included.
bool waitForUploads(std::chrono::milliseconds bound);

/// waitForUploads bounded by the longest time limit of the posts started,
/// plus a moment for a thread to finish after its post.
bool waitForUploads();

/// Shows the wait for the uploads until `over` answers true (it is asked
/// again and again): the window's screen. Without one the terminal waits
/// under the lines the uploads printed.
using UploadWaitShown = std::function<void(const std::function<bool()>& over)>;

/// The end of the uploads of a run: waitForUploads(), shown by `shown` when
/// given, with the signals that would end the program held
/// (HeldEndingSignals). One that comes during the wait ends it: the run
/// prints "Stopped waiting for the server..." and where its report is (the
/// kept report's line, else `reportSaid`, what the run said of its own final
/// report), and then ends as the signal ends it. Otherwise a kept report is
/// taken back when the server confirmed it, or else its line is printed.
/// Answers whether a kept report was written nowhere, which fails the run
/// (the caller tells it by the exit status). Once per run; again it only
/// waits, and answers false.
bool endUploads(const std::string& reportSaid = {}, const UploadWaitShown& shown = {});

/// Every line the uploads printed so far, in order (for a window, whose
/// student does not see standard output).
std::string uploadLines();

}  // namespace qm
