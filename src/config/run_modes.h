// How the run modes exclude each other.
//
// An exam is never run in mental mode: exam mode switches mental mode off,
// whichever source (command line, options file, the file's [CONFIG] block)
// asked for either. Retries are not part of this rule: a run in mental mode
// retries nothing whatever retryMode says, and "--mentalMode" on the command
// line implies "--retryOff", which is an option rule read with the options.
#pragma once

#include "config/settings.h"

namespace qm {

/// Applies the rule to `run`; call it after any source may have changed the
/// modes, before anything reads them.
void settleRunModes(RunSettings& run);

}  // namespace qm
