#include "gui/exam/gui_question.h"

#include <algorithm>

#include "config/settings.h"

namespace qm {

GuiQuestion& guiQuestionAt(GuiQuestionMap& map, int32_t key) { return map[key]; }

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

QuestionList questionsInKeyOrder(const GuiQuestionSources& sources, GuiQuestionKeys& keys) {
  QuestionList questions;
  keys.clear();
  for (int32_t key = 0; key < static_cast<int32_t>(sources.size()); ++key) {
    questions.push_back(sources.at(key));
    keys[questions.back().get()] = key;
  }
  return questions;
}

void loadGuiQuestions(GuiQuestionMap& map, GuiQuestionSources* sources) {
  map.clear();
  if (sources != nullptr) sources->clear();
  int32_t key = 0;
  const bool shuffled = runSettings().shuffleOptions;
  for (const std::shared_ptr<Obj_Block>& block : questionList()) {
    if (block == nullptr || block->text.empty()) continue;
    GuiQuestion record;
    record.text = block->text;
    record.imagePath = block->image;
    record.writtenAnswers = block->writtenAnswers;
    record.info = block->info;
    record.link = block->link;
    record.points = block->points;
    record.checkWritten = block->checkWritten;
    record.hasWritten = block->hasWritten;
    const size_t optionCount = block->rightOptions.size() + block->wrongOptions.size();
    if (shuffled) {
      // Right then wrong, the order the runner's shuffle has always started from.
      record.options.reserve(optionCount);
      record.options.insert(record.options.end(), block->rightOptions.begin(), block->rightOptions.end());
      record.options.insert(record.options.end(), block->wrongOptions.begin(), block->wrongOptions.end());
      record.rightFlags.assign(block->rightOptions.size(), true);
      record.rightFlags.resize(optionCount, false);
    } else {
      record.options = optionsInFileOrder(*block, &record.rightFlags);
    }
    record.optionLines.assign(optionCount, 0);
    record.optionWidths.assign(optionCount, 0);
    guiQuestionAt(map, key) = std::move(record);
    if (sources != nullptr) (*sources)[key] = block;
    ++key;
  }
}

}  // namespace qm
