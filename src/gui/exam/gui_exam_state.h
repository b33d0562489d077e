// Reset of the graphical exam's process-wide state, for tests.
//
// The question screens keep state for the whole process: the shortcut
// toggles and their poll times, the Return timer, the scanline intensity, the
// active theme and its switch tick, the digit keys' ticks, the capture
// bookkeeping of each screen kind and the written-answer font size.
// resetGuiExamStateForTests puts all of it back to its start values; call it
// with no screen alive. Main thread only.
#pragma once

namespace qm {

void resetGuiExamStateForTests();

}  // namespace qm
