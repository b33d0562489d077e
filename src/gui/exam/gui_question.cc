#include "gui/exam/gui_question.h"

#include "config/settings.h"

namespace qm {

GuiQuestion& guiQuestionAt(GuiQuestionMap& map, int32_t key) { return map[key]; }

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
    record.section = block->section;
    record.tagT = block->tagT;
    record.tagD = block->tagD;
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
