// The graphical runner's own copy of one question, and the map that keys
// those copies by their position among the loaded questions (from 0, no
// gaps).
//
// loadGuiQuestions refills the map from questionList before every graphical
// run; from then on the runner and the screens work on copies of the records
// and never write into the Obj_Block they came from. A record is a plain
// value: copying it copies every field. The layout slots (feedback and the
// line and width counts) are scratch space of a screen's layout copy; in the
// map they are empty. The session driver only creates the map, empty, inside
// GuiExamSetup. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "questions/question_list.h"

namespace qm {

struct GuiQuestion {
  std::string text;
  std::string imagePath;
  /// One entry per expected line, each the accepted alternatives.
  std::vector<std::vector<std::string>> writtenAnswers;
  /// In the order of the file when option shuffling is off; else right
  /// options first, then wrong ones, for the runner to shuffle.
  std::vector<std::string> options;
  std::string info;
  /// Layout slot: a second wrapped text (status line, result text).
  std::string feedback;
  std::string link;
  /// Percent of the whole exam.
  float points = 0;
  int32_t textLines = 0;
  int32_t textWidth = 0;
  std::vector<int32_t> optionLines;
  std::vector<int32_t> optionWidths;
  /// True where the option at the same index is a right option.
  std::vector<bool> rightFlags;
  int32_t infoLines = 0;
  int32_t infoWidth = 0;
  int32_t feedbackLines = 0;
  int32_t feedbackWidth = 0;
  /// Asked and scored as a typed answer.
  bool checkWritten = false;
  /// Carries a [W] block (also in mental mode, where checkWritten stays off).
  bool hasWritten = false;
};

using GuiQuestionMap = std::unordered_map<int32_t, GuiQuestion>;

/// The question record each map key was copied from, by the same key, so a
/// verdict is always built against the question that was asked.
using GuiQuestionSources = std::unordered_map<int32_t, std::shared_ptr<Obj_Block>>;

/// The key of each question record in a GuiQuestionMap, by the question it
/// was copied from.
using GuiQuestionKeys = std::unordered_map<const Obj_Block*, int32_t>;

/// The record of `key`, created empty when the map lacks it.
GuiQuestion& guiQuestionAt(GuiQuestionMap& map, int32_t key);

/// The right flag of every option anew: set exactly when its text is one of
/// rightTexts.
void reflagRightOptions(GuiQuestion& question, const std::vector<std::string>& rightTexts);

/// The texts of the options whose right flag is set.
std::vector<std::string> rightOptionTexts(const GuiQuestion& question);

/// The questions of `sources` in the order of their keys (the order of the
/// question list), with the key of each in `keys`.
QuestionList questionsInKeyOrder(const GuiQuestionSources& sources, GuiQuestionKeys& keys);

/// Empties `map` (and `sources`, when given) and refills it from
/// questionList in its current order: one record per question with a
/// non-empty text, keyed 0, 1, 2, ...
void loadGuiQuestions(GuiQuestionMap& map, GuiQuestionSources* sources = nullptr);

}  // namespace qm
