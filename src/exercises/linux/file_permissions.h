// The file-permission questions: multiple-choice questions that convert a
// permission value between its octal digits (754) and its symbolic form
// (rwxr-xr--), plain or dressed as a chmod command and a directory listing.
//
// Reads the permission tables (built at start-up) and draws from the
// DrawSource it is handed. Main thread only.
#pragma once

#include <string>

#include "util/run_random.h"

namespace qm {

/// The question-file text: "[S]Permissions..." and `questionCount` questions
/// (none when it is 0 or less), each with min(`optionsPerQuestion`, 512)
/// distinct options (1 when fewer are asked), exactly one of them "[1]". The
/// options are successive steps of a random walk over the 512 values; with
/// `askMasks` the question shows digits and the options permissions, otherwise
/// the reverse. No line break follows the last option. Draws from `draw`.
std::string createFilePermissions(int questionCount, int optionsPerQuestion, bool hardQuestions, bool askMasks,
                                  const DrawSource& draw);

}  // namespace qm
