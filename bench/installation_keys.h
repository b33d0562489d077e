// The installation's keys as a benchmark's own value, read the way the
// program reads them when it starts.
#pragma once

#include "config/exam_keys.h"

namespace qmbench {

/// The default password (also the current one), the salt and the marker of
/// the installation settings file that applies, which settingsFile names; no
/// file named yet. Empty values when that file cannot be used.
qm::ExamInUse installationKeys();

}  // namespace qmbench
