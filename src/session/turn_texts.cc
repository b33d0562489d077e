/*
 * Builds the plain texts that frame one question's turn from their arguments only, with no shared
 * state, so callers can use each function on its own.
 */
#include "session/turn_texts.h"

#include "session/verdict_words.h"

namespace qm {

std::string questionPage(const Obj_Block& question, const std::vector<std::string>& options, bool card,
                         bool terminalEntry, const std::string& pictureNote) {
  std::string text = question.text + "\n";
  // Checked written answers get one blank line, as do questions with neither kind of written
  // answer; a question with only `hasWritten` gets none.
  if (question.checkWritten) text += '\n';
  if (!question.checkWritten && !question.hasWritten) text += '\n';
  if (!pictureNote.empty()) text += pictureNote + "\n";
  if (terminalEntry && card) {
    // A flash card with the "--terminal" entry and no wrong options shows only its text and
    // picture note.
    if (question.wrongOptions.empty()) return text;
    text += '\n';
  }
  // Options are listed only when the question has both wrong and right options.
  if (options.empty() || question.wrongOptions.empty() || question.rightOptions.empty()) return text;
  for (size_t i = 0; i < options.size(); ++i) {
    // Numbering starts at 1, which gives "1. first"; flash cards print only " first".
    if (!card) text += std::to_string(i + 1) + ".";
    text += " " + options[i] + "\n";
  }
  return text;
}

std::string infoAndLink(const Obj_Block& question, bool infoShown, bool linkShown) {
  std::string text;
  if (infoShown && !question.info.empty()) text += "Info: \n" + question.info + "\n\n";
  if (linkShown && !question.link.empty()) text += "Link: " + question.link + "\n\n";
  return text;
}

std::string questionTextFor(const std::string& text, const std::string& student) {
  std::string shown = text + " ";
  if (!student.empty()) shown = student + ":\n" + shown;
  return shown;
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

}  // namespace qm
