/*
 * Turns each judged question of a graphical exam into counter changes and builds the texts shown
 * after it: the points and progress text, the question's heading, the report blocks of a question
 * and the closing text. countGuiAnswer decides whether a question leaves the run, and
 * formatPointsText's result is what reportPointsBlock and closingText print. rightOptionTexts and
 * reflagRightOptions work as a pair: take the right texts, reorder the options, then rebuild the
 * flags from those texts.
 */
#include "gui/exam/exam_tally.h"

#include <algorithm>

#include "session/console_questions.h"
#include "util/text.h"

namespace qm {

// The order of the checks matters: withoutOptions is tested before skipped, so such a question
// ends even with retries on, where a plain skip is only counted as skipped and asked again.
bool countGuiAnswer(ExamTally& tally, const QuestionOutcome& outcome, bool retries, bool examMode) {
  if (outcome.withoutOptions) {
    ++tally.done;
    ++tally.skipped;
    return true;
  }
  if (outcome.skipped) {
    if (retries) {
      ++tally.skipped;
      return false;
    }
    ++tally.done;
    return true;
  }
  ++tally.done;
  // With retries outside exam mode, a wrong answer is counted as done but scores nothing and is
  // asked again; in exam mode it ends and keeps any partial points it gained.
  if (retries && !examMode && !outcome.right) return false;
  if (outcome.right) ++tally.right;
  tally.totalPoints += outcome.gained;
  return true;
}

std::string formatPointsText(const ExamTally& tally, double gained, int32_t questionCount, const RunTiming& timing) {
  std::string text = formatDecimal(tally.totalPoints, 2) + "%";
  if (gained > 0) text += " (+" + formatDecimal(gained, 2) + "%)";
  return text + "\n" + formatProgressLine(tally.done, tally.right, tally.skipped, questionCount, timing);
}

std::string questionTextFor(const std::string& text, const std::string& student) {
  std::string shown = text + " ";
  if (!student.empty()) shown = toUpper(student) + ":\n" + shown;
  return shown;
}

std::string reportPointsBlock(const std::string& info, const std::string& pointsText, bool examMode) {
  std::string block;
  if (!examMode) block += "Info:\n" + info + "\n";
  block += "\nTotal Points: " + pointsText + "\n\n\n";
  return block;
}

std::string windowInfoBlock(const std::string& windowLog) {
  if (windowLog.empty()) return {};
  return "Window Info:\n" + windowLog + "\n";
}

std::string closingText(const std::string& endedAt, const std::string& pointsText, const std::string& hiScores,
                        bool classList) {
  std::string text = "Ended at: " + endedAt + "\n\n";
  text += "Total Points: " + (pointsText.empty() ? std::string("0%") : pointsText) + "\n";
  if (classList) text += "\n" + hiScores + "\n";
  text += "Finito\n";
  text += "Bye Bye!!!\n\n";
  return text;
}

void reflagRightOptions(GuiQuestion& question, const std::vector<std::string>& rightTexts) {
  question.rightFlags.resize(question.options.size());
  for (size_t i = 0; i < question.options.size(); ++i) {
    question.rightFlags[i] =
        std::find(rightTexts.begin(), rightTexts.end(), question.options[i]) != rightTexts.end();
  }
}

std::vector<std::string> rightOptionTexts(const GuiQuestion& question) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < question.options.size() && i < question.rightFlags.size(); ++i) {
    if (question.rightFlags[i]) texts.push_back(question.options[i]);
  }
  return texts;
}

}  // namespace qm
