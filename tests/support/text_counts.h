// Counting in what a program printed or wrote, for tests that check how many
// questions, options or lines came out.
#pragma once

#include <cstddef>
#include <string>

namespace qmtest {

/// How often `part` (not empty) stands in `text`, the matches not
/// overlapping, counted from the start.
size_t occurrences(const std::string& text, const std::string& part);

}  // namespace qmtest
