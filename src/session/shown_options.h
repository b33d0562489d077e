// The options of a choice question in the order the student sees them, each
// with whether it is right: decided once, by the engine, for both front ends.
//
// Shuffled when option shuffling is on and the question has a wrong option
// (the options of a flash card are all right: their order tells nothing, so
// they keep the file's); the shuffle starts from the right options, then the
// wrong ones, so that a seed gives the order it always gave. Otherwise the
// options keep the order of the file. Plain function; main thread only (the
// shuffle is seeded from the clocks it is handed).
#pragma once

#include <string>
#include <vector>

#include "questions/question_list.h"
#include "util/clock.h"

namespace qm {

struct ShownOptions {
  std::vector<std::string> texts;
  /// True where the option at the same index is a right option.
  std::vector<bool> right;
};

ShownOptions shownOptions(const Obj_Block& question, bool shuffleOptions, const Clocks& clocks);

}  // namespace qm
