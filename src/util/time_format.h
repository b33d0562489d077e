// Local-time stamps and run lengths as the reports show them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "util/clock.h"

namespace qm {

/// The local time that the wall clock of `clocks` reads now through the
/// strftime pattern, with the C locale's English day and month names.
std::string formatNow(const std::string& pattern, const Clocks& clocks);

/// `time` as local time through the strftime pattern, as formatNow does.
std::string formatTime(const std::string& pattern, std::time_t time);

/// The time between two steady-clock readings in nanoseconds as "SS", "MM:SS"
/// or "HH:MM:SS" (hours grow past two digits from 100 hours on).
std::string formatElapsedTime(int64_t startNs, int64_t endNs);

}  // namespace qm
