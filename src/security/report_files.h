// Report files of an exam run: a plain copy and an enciphered twin (".qm"
// appended, under reportPassword, always written).
//
// Called by the session driver for the final report, by the terminal question
// loop for the temporary report after every question, and by the graphical
// runner for both. Main thread only (reads the settings, HOME, TMPDIR and the
// clock; prints on standard output).
//
// Each file is written to a temporary file and renamed over the old one, so a
// crash or a full disk mid-write never destroys the previous copy.
//
// Reports go beside the question file. When they cannot be written there they
// go, under the same file name, to the home folder, and when that fails too to
// the temporary folder; the run is told once, when it happens, where its
// reports now go, and its later reports go straight there.
#pragma once

#include <string>
#include <vector>

namespace qm {

/// Where this run's reports go, and how its final report fared. Reset by
/// initGlobalState.
struct ReportPlace {
  /// Empty while the reports go beside the question file; else the folder
  /// they moved to.
  std::string folder;
  /// What the run was told when its reports last moved; empty while they
  /// never did.
  std::string movedNotice;
  /// The final report was written in both forms.
  bool finalReportSaved = false;
};
ReportPlace& reportPlace();

/// The folders tried, in order, when a report cannot be written beside the
/// question file: HOME (when set and not empty), then TMPDIR (when set and
/// not empty) or else "/tmp".
std::vector<std::string> reportFallbackFolders();

/// Writes `text` to `path` when `plain` is set or the password in use is empty
/// or the default one, and always enciphered to `path` + ".qm". An empty
/// `path` is first set to currentFile + "." + local time "%Y%m%d-%H%M%S" +
/// ".report". The caller's `path` receives the name actually written (in the
/// folder the reports moved to, if they did), or, when no folder took it, its
/// name where the run's reports go (beside the question file unless they
/// moved). True when every file it meant to write was written in one place.
bool saveReport(std::string& path, const std::string& text, bool plain);

/// As saveReport, but only the enciphered form is written.
bool saveEncipheredReport(std::string& path, const std::string& text);

/// Writes the final report in both forms and prints "Report saved as ..."
/// with its name, or reportNotSavedMessage; records the outcome in
/// reportPlace().finalReportSaved and answers it.
bool saveFinalReport(const std::string& text);

/// "The report couldn't be saved as \"<path>\" or \"<path>.qm\"...\n"
std::string reportNotSavedMessage(const std::string& path);

}  // namespace qm
