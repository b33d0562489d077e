/*
 * Counts the questions outside first..last and, when any are out, names each side in one warning
 * line.
 */
#include "questions/left_out_questions.h"

#include <algorithm>

namespace qm {

std::string questionsLeftOutLine(int64_t inFile, int64_t first, int64_t last) {
  // first is capped at inFile + 1, so with inFile 5 and first 9, all 5 count as before.
  const int64_t before = first > 1 ? std::min(first, inFile + 1) - 1 : 0;
  const int64_t after = inFile > last ? inFile - last : 0;
  if (before == 0 && after == 0) return {};
  std::string line = "Attention!!! The file has " + std::to_string(inFile) + " questions: ";
  if (before > 0) line += "the " + std::to_string(before) + " before question " + std::to_string(first);
  if (before > 0 && after > 0) line += " and ";
  if (after > 0) line += "the " + std::to_string(after) + " after question " + std::to_string(last);
  return line + " were left out...\n";
}

}  // namespace qm
