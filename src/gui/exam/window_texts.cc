/*
 * Builds the window's exam texts: the question text with the student's name, the screen and report
 * lines of a choice verdict, the report's info and points blocks, and the closing grade and
 * closing text. Each is a plain string function. A choice verdict yields one text for the screen
 * and one for the report, and the two differ only in how the right options are marked.
 */
#include "gui/exam/window_texts.h"

#include "session/exam_tally.h"
#include "util/text.h"

namespace qm {

std::string questionTextFor(const std::string& text, const std::string& student) {
  std::string shown = text + " ";
  if (!student.empty()) shown = toUpper(student) + ":\n" + shown;
  return shown;
}

VerdictTexts windowChoiceTexts(const ChoiceVerdict& verdict) {
  VerdictTexts texts;
  for (const OptionMark& mark : verdict.marks) {
    const std::string number = std::to_string(mark.number) + ".";
    const std::string bracketed = "[" + mark.text + "]";
    if (mark.right) {
      // The report always brackets a right option; the screen brackets it only when rightOnScreen
      // is set and otherwise shows it plain, for example 1. a.
      texts.screen += number + (mark.rightOnScreen ? bracketed : " " + mark.text) + "\n";
      texts.report += number + bracketed + "\n";
      continue;
    }
    const std::string line = number + " " + mark.text + (mark.chosen ? " Wrong!" : "") + "\n";
    texts.screen += line;
    texts.report += line;
  }
  const AnswerOutcome& outcome = verdict.outcome;
  std::string line = "\n";
  if (outcome.right)
    line += "Right Answer!!!\n\n";
  else if (outcome.skipped)
    line += skippedVerdict(outcome.retryPromised) + "\n\n";
  else
    line += "Wrong Answer!!!\n\n";
  texts.screen += line;
  texts.report += line;
  return texts;
}

std::string reportPointsBlock(const std::string& info, const std::string& pointsText, bool infoShown) {
  std::string block;
  if (infoShown) block += "Info:\n" + info + "\n";
  block += "\n" + std::string(kTotalPointsLabel) + pointsText + "\n\n\n";
  return block;
}

std::string windowInfoBlock(const std::string& windowLog) {
  if (windowLog.empty()) return {};
  return "Window Info:\n" + windowLog + "\n";
}

std::string closingPointsText(double totalPoints, const std::string& pointsText) {
  if (pointsText.empty()) return {};
  // Only the first line is rebuilt: from 26.25 and "26.25% (+3.75%)\n22/22 done", the result is
  // "26.25%\n22/22 done", which drops the last question's gain; with no newline, only the
  // formatted points remain.
  const size_t progress = pointsText.find('\n');
  return formatPoints(totalPoints, 0, ExamRules::GainRounding::kHalfAwayFromZero) +
         (progress == std::string::npos ? std::string() : pointsText.substr(progress));
}

std::string closingText(const std::string& endedAt, const std::string& pointsText,
                        const std::optional<std::string>& hiScores) {
  std::string text = "Ended at: " + endedAt + "\n\n";
  // An empty points text shows as 0%.
  text += kTotalPointsLabel + (pointsText.empty() ? std::string("0%") : pointsText) + "\n";
  if (hiScores) text += "\n" + *hiScores + "\n";
  text += "Finito\n";
  text += "Bye Bye!!!\n\n";
  return text;
}

}  // namespace qm
