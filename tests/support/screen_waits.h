// Running the real program in a window on a private X server, and waiting on
// what it shows there: the program gives no sign that a frame is done, so
// the waits watch the screen itself for the change they expect.
#pragma once

#include <string>

#include "support/process.h"
#include "support/xvfb_display.h"

namespace qmtest {

/// Options that run the program in `folder` on `display`: SDL left to pick
/// its own renderer, OpenGL's software rasteriser on one thread (so that runs
/// side by side do not starve each other), and, under the sanitizers, what
/// the system's display libraries keep until exit not taken for a leak.
RunOptions windowRunOptions(const XvfbDisplay& display, const std::string& folder);

/// LSAN_OPTIONS under which what the system's display libraries keep until
/// exit is not taken for a leak, for any run that starts SDL's video.
std::string displayLibraryLeakOptions();

/// Waits (at most `seconds`) for the screen to show something else than
/// `before`.
bool waitForScreenChange(const XvfbDisplay& display, const std::string& before, int seconds);

}  // namespace qmtest
