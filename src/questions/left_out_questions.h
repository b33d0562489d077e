// The questions of a file that the run's range left out, and the line that
// says how many. A run says it after the "Quizz:" line when the default stop
// cut the file short; a CSV export, which shows no introduction, says it when
// the file's own [CONFIG] block chose the range.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

/// "Attention!!! The file has `inFile` questions: the B before question
/// `first` and the A after question `last` were left out...\n", naming only
/// the sides that left any out; empty when `first` to `last` keeps them all.
std::string questionsLeftOutLine(int64_t inFile, int64_t first, int64_t last);

}  // namespace qm
