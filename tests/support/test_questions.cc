/*
 * Builds question text and question records. numberedQuestions repeats one question line and one
 * option line per question. writtenQuestion builds on choiceQuestion with no options, then adds
 * the answer lines and sets both written flags.
 */
#include "support/test_questions.h"

#include <utility>

namespace qmtest {

std::string numberedQuestions(int count) {
  std::string text;
  // A count of 2 gives "[Q]q1\n[1]a\n[Q]q2\n[1]a\n"; a count of 0 or less gives empty text.
  for (int i = 1; i <= count; ++i) text += "[Q]q" + std::to_string(i) + "\n[1]a\n";
  return text;
}

std::shared_ptr<qm::Obj_Block> choiceQuestion(std::string text, std::vector<std::string> right,
                                              std::vector<std::string> wrong, float points) {
  auto q = std::make_shared<qm::Obj_Block>();
  q->text = std::move(text);
  q->rightOptions = std::move(right);
  q->wrongOptions = std::move(wrong);
  q->points = points;
  return q;
}

std::shared_ptr<qm::Obj_Block> writtenQuestion(std::string text, std::vector<std::vector<std::string>> lines,
                                               float points) {
  auto q = choiceQuestion(std::move(text), {}, {}, points);
  q->writtenAnswers = std::move(lines);
  q->hasWritten = q->checkWritten = true;
  return q;
}

}  // namespace qmtest
