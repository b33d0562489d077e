// Reset of the graphical exam's process-wide state, for tests.
//
// The question screens keep the capture bookkeeping of each screen kind for
// the whole process. resetGuiExamStateForTests puts it back to its start
// values; call it with no screen alive. Main thread only.
#pragma once

namespace qm {

void resetGuiExamStateForTests();

}  // namespace qm
