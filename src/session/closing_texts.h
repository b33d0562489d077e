// The closing text of a run, in the form of each front end, and the grade
// the window's closing screen shows. The exam engine picks the form its
// presentation says (ExamPresentation::reportForm). Pure; any thread.
#pragma once

#include <optional>
#include <string>

namespace qm {

/// The terminal's closing: the hi-scores when there are any, the end time
/// `endedAt`, then "Bye Bye!!!" and "Finito".
std::string terminalClosingText(const std::string& endedAt, const std::optional<std::string>& hiScores);

/// The window's closing: end time, total points ("0%" before any question
/// was done), the hi-scores when there are any, and the two farewells.
std::string windowClosingText(const std::string& endedAt, const std::string& pointsText,
                              const std::optional<std::string>& hiScores);

/// The window's closing after a run of flash cards, which counts nothing.
inline constexpr const char* kMentalModeClosing = "\n\nFinito!\nBye Bye!!!\n";

/// The points of the window's closing text: the final grade `totalPoints`
/// without the gain of the last question that `pointsText` (that question's
/// points text) carries, then its progress line; empty while `pointsText`
/// is.
std::string closingPointsText(double totalPoints, const std::string& pointsText);

}  // namespace qm
