// What the screen captures name their files by: the still file-type table and
// the local-time stamp of capture file names. (The capture objects and
// their messages belong to the window's loop, gui/window_loop.h.)
#pragma once

#include <string>
#include <unordered_map>

#include "util/clock.h"

namespace qm {

/// Export code -> file extension: 0 "png", 2 "gif", 3 "bmp".
const std::unordered_map<int, std::string>& screenshotExtensions();

/// The local time that the wall clock of `clocks` reads now as
/// "%Y-%m-%d_%H%M%S", the stamp of every capture file name.
std::string captureTimeStamp(const Clocks& clocks);

}  // namespace qm
