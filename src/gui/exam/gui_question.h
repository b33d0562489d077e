// The graphical runner's copy of one question as the screens show it, made
// from the turn the exam engine resolved: the screens lay it out and never
// write into the Obj_Block it came from. A record is a plain value. The
// layout slots (feedback and the line and width counts) are scratch space of
// a screen's layout copy. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/exam_engine.h"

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

/// The screens' copy of the question `turn` resolved: its options as the
/// turn shows them, and its text with the student's name as questionTextFor
/// writes it.
GuiQuestion guiQuestionFor(const ExamTurn& turn);

}  // namespace qm
