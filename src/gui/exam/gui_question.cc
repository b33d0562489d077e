/*
 * Builds the screens' question record from a resolved turn, copying each field so that layout
 * never writes into the source block.
 */
#include "gui/exam/gui_question.h"

#include "gui/exam/window_texts.h"
#include "util/accents.h"

namespace qm {

GuiQuestion guiQuestionFor(const ExamTurn& turn) {
  const Obj_Block& block = *turn.question;
  GuiQuestion record;
  // stripAccents works on this copy, so the turn's own name is left as it is.
  std::string student = turn.student;
  stripAccents(student);
  record.text = questionTextFor(block.text, student);
  record.imagePath = block.image;
  record.writtenAnswers = block.writtenAnswers;
  if (turn.infoShown) record.info = block.info;
  record.link = block.link;
  record.points = block.points;
  record.checkWritten = turn.kind == QuestionKind::kWritten;
  record.hasWritten = block.hasWritten;
  record.options = turn.options.texts;
  record.rightFlags = turn.options.right;
  // One zeroed line and width count per option, for a screen's layout copy to fill.
  record.optionLines.assign(record.options.size(), 0);
  record.optionWidths.assign(record.options.size(), 0);
  return record;
}

}  // namespace qm
