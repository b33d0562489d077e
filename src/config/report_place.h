// Where a run's reports go, and how its final report fared: the state the
// report writers (security/report_files.h) keep across one run, in a value
// that the run owns (the exam engine's) and hands to every write.
#pragma once

#include <string>
#include <vector>

#include "util/staged_file.h"

namespace qm {

/// A report that the run rewrites (its temporary report): the files it put
/// at its name are the only ones its later writes may replace.
struct RewrittenReport {
  std::string asked;   // the name the caller gives on every write
  std::string target;  // that name in the folder it went to
  std::string path;    // the name it got there (the twin adds ".qm")
  bool plain = false;  // the plain form is among the files
  std::vector<FileIdentity> files;  // plain first when written, then the twin
};

/// Where a run's reports go, and how its final report fared; a run starts
/// with a fresh one.
struct ReportPlace {
  /// Empty while the reports go beside the question file; else the folder
  /// they moved to.
  std::string folder;
  /// What the run was told when its reports last moved; empty while they
  /// never did.
  std::string movedNotice;
  /// The final report was written in both forms.
  bool finalReportSaved = false;
  /// The reports written so far that the run writes again.
  std::vector<RewrittenReport> rewritten;
};

}  // namespace qm
