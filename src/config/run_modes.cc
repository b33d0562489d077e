/*
 * Exam mode wins: mental mode is cleared, nothing else changes.
 */
#include "config/run_modes.h"

namespace qm {

void settleRunModes(RunSettings& run) {
  if (run.examMode) run.mentalMode = false;
}

}  // namespace qm
