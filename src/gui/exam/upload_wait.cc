#include "gui/exam/upload_wait.h"

#include <functional>

#include "gui/exam/theme_keys.h"
#include "gui/message_screen.h"
#include "session/uploads.h"

namespace qm {

UploadWaitEnd waitForUploadsInWindow(GuiWindow& window, const std::string& reportSaid) {
  const std::string started = uploadLines();
  if (started.empty()) return {};
  // Each post ends within its time limit, so the screen does too.
  const bool keptReportLost = endUploads(reportSaid, [&](const std::function<bool()>& over) {
    showMessageScreenUntil(started, &window, window.state->theme().backgroundColor, over);
  });
  return {.said = uploadLines() + "\n", .keptReportLost = keptReportLost};
}

}  // namespace qm
