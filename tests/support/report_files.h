// The report files a run leaves in its working folder, as tests look for
// them: the temporary report that is rewritten after every question
// (<exam>.temp.startedAt.<stamp>.report) and the final one
// (<exam>.<stamp>.report), each plain or enciphered (a further ".qm").
#pragma once

#include <string>

namespace qmtest {

/// The content of a report in `folder`: the temporary one or the final
/// one, plain or enciphered; empty when there is none (or no folder).
std::string reportIn(const std::string& folder, bool temporary, bool enciphered = false);
/// The plain temporary report in `folder`, or empty when there is none.
std::string temporaryReport(const std::string& folder);
/// The plain final report in `folder`, or empty when there is none.
std::string finalReport(const std::string& folder);
/// Whether the temporary report in `folder` holds `text`.
bool temporaryReportHolds(const std::string& folder, const std::string& text);
/// Waits (at most `seconds`) for the temporary report to hold `text`.
bool waitForTemporaryReport(const std::string& folder, const std::string& text, int seconds);

/// Where the reports of a run go when the exam's own folder takes none: to
/// the home folder, else to the temporary folder, else nowhere. A case a
/// line: which of those two can be written, and the one the reports land in
/// ("home" or "tmp"; empty: none).
struct ReportFallback {
  const char* name;
  bool homeWritable, temporaryWritable;
  const char* folder;
};
inline constexpr ReportFallback kReportFallbacks[] = {
    {"home", true, true, "home"},
    {"temporary folder", false, true, "tmp"},
    {"nowhere", false, false, ""},
};

/// The text of the enciphered report at `path`, deciphered with `password`
/// (the run's report password); a failure fails the test.
std::string decipheredReport(const std::string& path, const std::string& password);

}  // namespace qmtest
