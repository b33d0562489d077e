// The graphical runner's own copy of one question, and the map that keys
// those copies by their position among the loaded questions (from 0, no
// gaps).
//
// The session driver only creates the map, empty, inside GuiExamSetup and
// destroys it with the set-up; the graphical exam front end fills the record
// with what its screens need and refills the map from questionList before
// every graphical run. Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace qm {

struct GuiQuestion {};

using GuiQuestionMap = std::unordered_map<int32_t, GuiQuestion>;

}  // namespace qm
