/*
 * Builds the closing text of a run for the terminal and window front ends, and the points text
 * shown on the window's closing screen.
 */
#include "session/closing_texts.h"

#include "session/exam_tally.h"
#include "session/verdict_words.h"

namespace qm {

std::string terminalClosingText(const std::string& endedAt, const std::optional<std::string>& hiScores) {
  std::string text;
  if (hiScores) text += "\n\n" + *hiScores + "\n";
  text += "\nEnded at: " + endedAt + "\n";
  text += "Bye Bye!!!\nFinito\n";
  return text;
}

std::string windowClosingText(const std::string& endedAt, const std::string& pointsText,
                              const std::optional<std::string>& hiScores) {
  std::string text = "Ended at: " + endedAt + "\n\n";
  text += kTotalPointsLabel + (pointsText.empty() ? std::string("0%") : pointsText) + "\n";
  if (hiScores) text += "\n" + *hiScores + "\n";
  text += "Finito\n";
  text += "Bye Bye!!!\n\n";
  return text;
}

std::string closingPointsText(double totalPoints, const std::string& pointsText) {
  if (pointsText.empty()) return {};
  // Keeps everything from the first newline on. For "x (+5%)\n3/10 done..." the result is the
  // formatted total followed by "\n3/10 done...". Without a newline only the total remains.
  const size_t progress = pointsText.find('\n');
  return formatPoints(totalPoints, 0) +
         (progress == std::string::npos ? std::string() : pointsText.substr(progress));
}

}  // namespace qm
