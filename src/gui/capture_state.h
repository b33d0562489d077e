// Process-wide state of the screen captures: the still file-type table and the
// shared error list; and the local-time stamp of capture file names.
//
// screenshotExtensions is fixed after start-up. captureErrors is shared by all
// capture objects: a capture adds its failure lines there and a verbose one
// moves them to its screen, so lines of a silent object are not lost. Main
// thread only, like the rest of the graphical toolkit.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "util/clock.h"

namespace qm {

/// Export code -> file extension: 0 "png", 2 "gif", 3 "bmp".
const std::unordered_map<int, std::string>& screenshotExtensions();

/// Failure and success lines waiting for a verbose capture object.
std::vector<std::string>& captureErrors();

/// Builds screenshotExtensions and empties captureErrors; called at start-up.
void initCaptureTables();

/// The local time that the wall clock of `clocks` reads now as
/// "%Y-%m-%d_%H%M%S", the stamp of every capture file name.
std::string captureTimeStamp(const Clocks& clocks);

}  // namespace qm
