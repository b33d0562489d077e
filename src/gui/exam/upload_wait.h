// The end of a window run's uploads, on its window: while the program waits
// for the server (up to a minute), a screen shows where the grade and the
// report go, so that the window never looks frozen, and the closing screen
// then shows what came of them. Main thread only.
#pragma once

#include <string>

#include "gui/gui_window.h"

namespace qm {

/// Shows what the uploads of the run said so far on a screen of its own
/// while endUploads waits for them (a signal that ends the program ends it
/// there as in the terminal, `reportSaid` naming the run's final report),
/// and returns all they said and a blank line, to open the closing screen;
/// empty, without a screen, when the run started no upload.
std::string waitForUploadsInWindow(GuiWindow& window, const std::string& reportSaid);

}  // namespace qm
