// The grade and report uploads at the end of a run.
//
// When the exam demanded a web login that succeeded, the run's grade and its
// report are posted (postForm) to the web addresses of the question file,
// each on a thread of its own that owns copies of its address, user and
// text (the grade among them). Each upload says, as
// it starts, where it goes and what it sends. The whole reply "1" prints a
// success line; anything else a line on what became of the grade or the
// report (not accepted, not confirmed, not sent) and one on why. Nothing is
// retried. A report that no "1" confirmed is kept on the machine when the
// run wrote no report of its own (startReportUpload says so; endUploads
// keeps it).
//
// The threads never touch anything that is destroyed at exit: their
// bookkeeping lives for the whole process. Before the program ends, the main
// thread waits for them in waitForUploads, bounded by the time limit of a
// post, so an upload is not cut off half-way; it joins every thread whose
// post is over, so none is still ending (freeing libcurl's and libcrypto's
// per-thread state) while the process cleans those libraries up at exit.
// Only a post still running at the bound is left to be cut off at exit.
// Starting, waiting and ending: main thread only.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace qm {

/// "87.5000": fixed notation with four decimals and a point, in any locale.
std::string formatGrade(float grade);

/// Every apostrophe written twice, every other byte once.
std::string doubleApostrophes(std::string_view text);

/// Starts the upload of `grade` (the run's total points in percent) when
/// webGradeUrl is set, the web login was required and succeeded, the user
/// name is not empty and the run does not follow a removal of the
/// protections (SessionFlags); returns at once.
void startGradeUpload(float grade);

/// Starts the report upload of `report` under the same conditions with
/// webReportUrl; returns at once. `keptUnconfirmed`: the run wrote no report
/// of its own, so endUploads keeps this one if no "1" confirms it.
void startReportUpload(const std::string& report, bool keptUnconfirmed);

/// The thread bodies: post {"u", "v"} and {"u", "report"}.
void sendGrade(const std::string& url, const std::string& user, float grade);
void sendReport(const std::string& url, const std::string& user, const std::string& report);

/// Waits until every upload started so far has ended, at most `bound`; true
/// when none is left running. Each upload whose post is over has then ended
/// altogether, its thread included.
bool waitForUploads(std::chrono::milliseconds bound);

/// waitForUploads bounded by the post time limits (formPostTimeLimits), plus
/// a moment for the thread to finish after its post.
bool waitForUploads();

/// The end of the uploads of a run: waitForUploads(), then, when the report
/// upload was to be kept unconfirmed and got no "1", writes
/// that report as a final report (saveFinalReport: both forms, where reports
/// go) and prints where. Once per run; again it only waits.
void endUploads();

/// Every line the uploads printed so far, in order (for a window, whose
/// student does not see standard output).
std::string uploadLines();

}  // namespace qm
