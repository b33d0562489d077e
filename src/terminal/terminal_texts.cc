#include "terminal/terminal_texts.h"

#include "session/answer_key.h"
#include "util/control_characters.h"
#include "util/text_columns.h"
#include "util/utf8.h"

namespace qm {

std::string cardAnswer(const Obj_Block& question, bool card) {
  std::string text;
  if (card && !question.writtenAnswers.empty()) text += question.text + "\n\n";
  const std::string key = formatAnswerKey(question.writtenAnswers, kCardKeyIndents);
  if (!key.empty()) text += key + "\n\n";
  return text;
}

}  // namespace qm

namespace qm {

namespace {
// The screen a teacher can count on a student to have.
constexpr int kCommonColumns = 80;
constexpr int kCommonRows = 24;
// How much of a question's text its note quotes.
constexpr size_t kQuotedBytes = 40;
}  // namespace

std::string manyOptionsNote(const Obj_Block& question) {
  if (question.wrongOptions.empty()) return {};  // a flash card lists no options
  const size_t count = question.rightOptions.size() + question.wrongOptions.size();
  // The question's row, the blank line after it and the row the answer is
  // typed on (or the line that shows more); the options as they are listed.
  int rows = 3;
  size_t number = 0;
  for (const std::string& option : optionsInFileOrder(question))
    rows += rowsOf(std::to_string(++number) + ". " + option, kCommonColumns);
  if (rows <= kCommonRows) return {};
  std::string quoted = question.text.substr(0, question.text.find('\n'));
  if (quoted.size() > kQuotedBytes) quoted = quoted.substr(0, utf8CharStart(quoted, kQuotedBytes)) + "...";
  return "The question \"" + escapeControlCharacters(quoted) + "\" has " + std::to_string(count) +
         " options, more than an 80x24 terminal shows at once: there they come a screenful at a time...\n";
}

}  // namespace qm
