// The report files a run leaves in its working folder, as tests look for
// them: the temporary report that is rewritten after every question
// (<exam>.temp.startedAt.<stamp>.report).
#pragma once

#include <string>

namespace qmtest {

/// The plain temporary report in `folder`, or empty when there is none.
std::string temporaryReport(const std::string& folder);
/// Whether the temporary report in `folder` holds `text`.
bool temporaryReportHolds(const std::string& folder, const std::string& text);
/// Waits (at most `seconds`) for the temporary report to hold `text`.
bool waitForTemporaryReport(const std::string& folder, const std::string& text, int seconds);

}  // namespace qmtest
