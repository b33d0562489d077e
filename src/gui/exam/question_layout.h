// The wrapped texts of a question screen and their sizes, as the screen's
// last frame laid them out for the window as it was: the window's own layout
// data, kept beside the question it shows (which it reads from the turn and
// never copies). Plain value; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct QuestionLayout {
  /// The question text, wrapped, and its line count.
  std::string text;
  int32_t textLines = 0;
  /// The second text under the question (the status line, the result), its
  /// line count and its longest line in cells.
  std::string feedback;
  int32_t feedbackLines = 0;
  int32_t feedbackWidth = 0;
  /// Each option wrapped under its number, its line count and its longest
  /// line in cells.
  std::vector<std::string> options;
  std::vector<int32_t> optionLines;
  std::vector<int32_t> optionWidths;
  /// The "Info:" block, wrapped, and its line count.
  std::string info;
  int32_t infoLines = 0;
};

}  // namespace qm
