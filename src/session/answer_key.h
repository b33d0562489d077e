// The answer key of a written question: its expected lines, each line's
// first alternative and then its further ones, one a line. The indents
// differ with the place the key is shown. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

#include "session/written_line_matching.h"

namespace qm {

/// What goes before a line's first alternative and before each further one.
struct AnswerKeyIndents {
  std::string_view first;
  std::string_view further;
};

/// The key under a verdict: " -> ls -l", "    ls -la".
inline constexpr AnswerKeyIndents kVerdictKeyIndents{" -> ", "    "};
/// The key on a flash card: "-> ls -l", "   ls -la".
inline constexpr AnswerKeyIndents kCardKeyIndents{"-> ", "   "};

/// Each alternative on a line of its own; expected lines without
/// alternatives add nothing.
std::string formatAnswerKey(const WrittenLines& lines, AnswerKeyIndents indents);

}  // namespace qm
