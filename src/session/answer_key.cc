/*
 * Writes every alternative of every expected line on a line of its own, the first behind
 * `indents.first` and the others behind `indents.further`.
 */
#include "session/answer_key.h"

namespace qm {

std::string formatAnswerKey(const WrittenLines& lines, AnswerKeyIndents indents) {
  std::string key;
  for (const auto& line : lines) {
    for (size_t i = 0; i < line.size(); ++i) {
      key += i == 0 ? indents.first : indents.further;
      key += line[i];
      key += '\n';
    }
  }
  return key;
}

}  // namespace qm
