// The window's texts of an exam: the question text on its screens, the
// verdict of a choice answer, the layout of a written verdict, the report's
// block after a verdict and the closing text of the run. Plain functions;
// main thread only (some read the run settings).
#pragma once

#include <optional>
#include <string>

#include "session/choice_verdict.h"
#include "session/verdict_words.h"
#include "session/written_verdict_texts.h"

namespace qm {

/// The window spaces written verdicts on the screen, and keeps the report
/// tight.
inline constexpr WrittenLayout kWindowWrittenLayout{
    .skippedVerdictOnItsOwnLine = true,
    .blankLineAfterSkippedKey = true,
    .blankLineBeforeJudgedLinesInReport = false,
};

/// The question text as the screens show it: a blank appended (so its last
/// character shows), and "NAME:\n" in front when a student was named.
std::string questionTextFor(const std::string& text, const std::string& student);

/// The options listed again, the right ones in brackets ("1.[a]") and a
/// wrong choice marked (" Wrong!"), then the verdict line. In exam mode the
/// screen shows a right option that the student did not choose without its
/// brackets.
VerdictTexts windowChoiceTexts(const ChoiceVerdict& verdict);

/// The report block after a question's verdict: "Info:\n<info>\n" where
/// the information shows, then "\nTotal Points: <points text>\n\n\n".
std::string reportPointsBlock(const std::string& info, const std::string& pointsText, bool infoShown);

/// "Window Info:\n<log>\n", or nothing for an empty log.
std::string windowInfoBlock(const std::string& windowLog);

/// The points of the closing screen: the final grade `totalPoints` without
/// the gain of the last question that `pointsText` (that question's points
/// text) carries, then its progress line; empty while `pointsText` is.
std::string closingPointsText(double totalPoints, const std::string& pointsText);

/// The closing text: end time, total points ("0%" before any question was
/// done), the hi-scores when there are any, and the two farewells.
std::string closingText(const std::string& endedAt, const std::string& pointsText,
                        const std::optional<std::string>& hiScores);

}  // namespace qm
