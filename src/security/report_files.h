// Report files of an exam run: a plain copy and an enciphered twin (".qm"
// appended, under reportPassword, always written).
//
// Called by the exam engine for the temporary report after every question and
// for the final report, in both front ends, and at the end of the uploads for
// a report the server did not confirm when the run keeps none of its own.
// The exam in use (its report password and file names), the run's report
// place (config/report_place.h: where its reports go now, and the files it
// rewrites), which every write reads and moves on, and the clocks that name a
// new report come as parameters. Main thread only (reads HOME and TMPDIR;
// prints on standard output).
//
// A report never replaces a file it did not write: each file is written in
// full under a temporary name and only then takes its real name, and only
// when nothing is there. When the name is taken the report takes the next
// free one, "-2", "-3"... before ".report", the same for both forms, so a
// plain report and its twin always share one stem. Two runs that end in the
// same second therefore keep two reports.
//
// Reports go beside the question file. When they cannot be written there they
// go, under the same file name, to the home folder, and when that fails too to
// the temporary folder; the run is told once, when it happens, where its
// reports now go, and its later reports go straight there. Every report file,
// plain or enciphered, final or temporary, wherever it goes, is readable by its
// owner only (0600): the student hands it in, or the teacher collects it as
// administrator or through the web upload.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "config/exam_keys.h"
#include "config/report_place.h"
#include "util/clock.h"
#include "util/staged_file.h"

namespace qm {

/// The mode of every report file, and of a report once deciphered.
inline constexpr mode_t kReportMode = 0600;

/// The name of a report of a run of `exam`: reportStem + `ending`, the file
/// name of reportStem cut where it would not leave room for the ending, a
/// free name's "-N" and the twin's ".qm" (fittedName), so that an exam of a
/// long name still keeps its reports.
std::string reportFileName(const ExamFileNames& exam, std::string_view ending);

/// Whether the reports of a run of the exam file `exam` get names cut short
/// by reportFileName: its name is too long to name them after it whole.
bool reportNamesCutShort(const std::string& exam);

/// The folders tried, in order, when a report cannot be written beside the
/// question file: HOME (when set and not empty), then TMPDIR (when set and
/// not empty) or else "/tmp".
std::vector<std::string> reportFallbackFolders();

/// Writes `text` to `path` when `plain` is set or the exam's currentPassword
/// is empty or the default one, and always enciphered under its
/// reportPassword to `path` + ".qm". An empty `path` names a new report:
/// reportFileName of "." + the local time that the wall clock of `clocks`
/// reads, "%Y%m%d-%H%M%S", + ".report". A given `path` names a report that
/// the run rewrites: its first write takes a free name as every report does, and
/// later writes replace only the files that it wrote there (or take a free
/// name again when those are gone). The caller's `path` receives the name
/// actually written (in the folder the reports moved to, if they did), or,
/// when no folder took it, its name where the run's reports go (beside the
/// question file unless they moved). True when every file it meant to write
/// was written in one place; else `failure`, when given, receives
/// reportNotSavedMessage of every place tried. `place` is the run's: where
/// its reports go and the files it rewrites, which the write moves on.
bool saveReport(const ExamInUse& exam, ReportPlace& place, std::string& path, const std::string& text, bool plain,
                const Clocks& clocks, std::string* failure = nullptr);

/// As saveReport, but only the enciphered form is written.
bool saveEncipheredReport(const ExamInUse& exam, ReportPlace& place, std::string& path, const std::string& text,
                          const Clocks& clocks, std::string* failure = nullptr);

/// Writes the final report in both forms under a new name, named by
/// `endedAt` (the end time the report shows), and prints
/// "Report saved as ..." with that name; when no folder took it, prints
/// reportNotSavedMessage with every place tried. Records the outcome in
/// `place`.finalReportSaved and answers it (a report written nowhere fails
/// the run: the caller tells it by the exit status). `said`, when given,
/// receives the line it printed (for a window, whose student does not see
/// standard output).
bool saveFinalReport(const ExamInUse& exam, ReportPlace& place, const std::string& text, std::string* said,
                     std::time_t endedAt);

/// What an exam's student is told once its final report was saved in both
/// forms: both files go to the examiner.
inline constexpr const char* kSendBothReports =
    "Don't forget to send both exam report files (.report and .report.qm) to your examiner...";

/// What a student whose report can be written nowhere is told to do, when
/// it first happens during the run and again as the run closes.
inline constexpr const char* kCallTheTeacher =
    "Call the teacher now: the report of this run can't be saved on this computer...";

/// A report file that could not be written, and the errno of the call that
/// failed (0 when none did, as for a report that could not be enciphered).
struct FailedReportFile {
  std::string path;
  int error = 0;
};

/// A final report written before the run knows whether it keeps it: the
/// report of a run that writes none of its own, on disk before it is
/// uploaded, so that nothing is lost however the wait for the server ends.
struct KeptReport {
  /// Written in both forms.
  bool saved = false;
  /// The name it got, or, when no folder took it, its name where the reports
  /// go.
  std::string path;
  /// Every place tried when none took it, and why.
  std::vector<FailedReportFile> tried;
  /// The files written: the plain report, then its twin.
  std::vector<FileIdentity> files;
};

/// Writes `text` in both forms as a final report named by `endedAt`, saying
/// nothing (but a move of the reports' folder, which is said as ever).
KeptReport keepFinalReport(const ExamInUse& exam, ReportPlace& place, const std::string& text, std::time_t endedAt);

/// What a kept report's run is told: "Report saved as ..." with its name,
/// or reportNotSavedMessage.
std::string keptReportLine(const KeptReport& report);

/// Removes the files of a kept report that are still the ones it wrote: the
/// server took the report, and the run keeps none of its own.
void dropKeptReport(const KeptReport& report);

/// "The report couldn't be saved as \"<first>\" or \"<first>.qm\" (<why>),
/// nor as \"<second>\" or \"<second>.qm\" (<why>)...\n", one ", nor as" for
/// every further place; "(<why>)" is the system's reason for that place (none
/// for an error of 0). REQUIRES: at least one place.
std::string reportNotSavedMessage(const std::vector<FailedReportFile>& places);

}  // namespace qm
