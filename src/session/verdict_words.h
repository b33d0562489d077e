// The words that the verdicts of both front ends share, and the texts both
// give a verdict's parts. Constants; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

/// Heads the answer key under a verdict.
inline constexpr const char* kCorrectAnswerWas = "The correct answer was:\n\n";

/// The verdict of an information page, which asks nothing.
inline constexpr const char* kInformationVerdict = "Information page: nothing to answer...";

/// How the counts name information pages: "1 information page", "2
/// information pages".
std::string informationPages(int32_t count);

/// Heads the points line after a verdict and at the end of a run.
inline constexpr const char* kTotalPointsLabel = "Total Points: ";

/// "Don't you even try?", with the promise that the question comes back
/// when the verdict makes it (AnswerOutcome::retryPromised).
std::string skippedVerdict(bool retryPromised);

/// The texts of one verdict: what the front end shows, and what goes to the
/// report of the run.
struct VerdictTexts {
  std::string screen;
  std::string report;
};

}  // namespace qm
