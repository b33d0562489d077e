// The terminal question loop: one pass over questionList.
//
// For every question it waits for a key, clears the screen, shows the
// question with its numbered options, reads one option key or a typed answer,
// has the scorers judge it, queues it in retryQuestions when it has to be
// asked again, prints the points and progress lines, and appends everything
// to the run text, which it then writes as the temporary report. The session
// driver calls it once and again over the retry list, with the same counters,
// so the totals go on across passes. Each question is worth its own points,
// as the question file shared them out.
//
// End of standard input in any wait ends the run as ":q!" does: retries are
// switched off and the pass returns without recording the question it was
// on. Main thread only; keys come from nextConsoleKey (console_keys.h).
#pragma once

#include <cstdint>
#include <string>

#include "session/run_timing.h"

namespace qm {

/// One pass. `totalPoints`, `done` and `right` go on counting from where the
/// previous pass left them; `questionCount` is the denominator of the progress
/// line.
void runConsoleQuestions(double& totalPoints, int32_t& done, int32_t& right, int32_t questionCount,
                         RunTiming& timing, std::string& runText);

/// "4/10 done (4/10 right, 1 skipped) in 35.27 secs..." (the skipped part
/// only when `skipped` is above 0, and " [01:02]" once the time, rounded,
/// exceeds 59 seconds).
std::string formatProgressLine(int32_t done, int32_t right, int32_t skipped, int32_t questionCount,
                               const RunTiming& timing);

/// "Total Points: 46.67%" with " (+6.67%)" when the question earned points.
std::string formatPointsLine(double totalPoints, double earnedPoints);

/// Writes the run text as the temporary report of the run: currentFile,
/// ".temp.startedAt.", the start stamp and ".report". In exam mode only its
/// enciphered form is written, since a plain copy would show the right
/// answers of skipped questions that come back later.
void saveTemporaryReport(const std::string& runText);

}  // namespace qm
