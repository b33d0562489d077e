// The end of a window run's uploads, on its window: while the program waits
// for the server (up to a minute), a screen shows where the grade and the
// report go, so that the window never looks frozen, and the closing screen
// then shows what came of them. Main thread only.
#pragma once

#include <string>

#include "gui/gui_window.h"

namespace qm {

/// How the wait for the uploads ended: all they said and a blank line, to
/// open the closing screen (empty when the run started no upload), and
/// whether the report kept for the server was written nowhere.
struct UploadWaitEnd {
  std::string said;
  bool keptReportLost = false;
};

/// Shows what the uploads of the run said so far on a screen of its own
/// while endUploads waits for them (a signal that ends the program ends it
/// there as in the terminal, `reportSaid` naming the run's final report);
/// no screen when the run started no upload.
UploadWaitEnd waitForUploadsInWindow(GuiWindow& window, const std::string& reportSaid);

}  // namespace qm
