// The exam in use as the test process's installation settings make it: the
// keys of the fixture settings file, no file named yet.
#pragma once

#include "config/exam_keys.h"

namespace qmtest {

/// The default password (also the current one), the salt and the marker of
/// the fixture settings (fixtureSettingsFile), which settingsFile names, as
/// the program starts with them; no file, no report password.
const qm::ExamInUse& fixtureKeys();

}  // namespace qmtest
