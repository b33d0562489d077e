#include "terminal/terminal_texts.h"

#include "config/settings.h"
#include "session/answer_key.h"

namespace qm {

std::string cardAnswer(const Obj_Block& question) {
  std::string text;
  if (runSettings().mentalMode && !question.writtenAnswers.empty()) text += question.text + "\n\n";
  const std::string key = formatAnswerKey(question.writtenAnswers, kCardKeyIndents);
  if (!key.empty()) text += key + "\n\n";
  return text;
}

}  // namespace qm
