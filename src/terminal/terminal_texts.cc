#include "terminal/terminal_texts.h"

#include "session/answer_key.h"

namespace qm {

std::string cardAnswer(const Obj_Block& question, bool card) {
  std::string text;
  if (card && !question.writtenAnswers.empty()) text += question.text + "\n\n";
  const std::string key = formatAnswerKey(question.writtenAnswers, kCardKeyIndents);
  if (!key.empty()) text += key + "\n\n";
  return text;
}

}  // namespace qm
