#include "gui/exam/upload_wait.h"

#include <chrono>

#include "gui/exam/theme_keys.h"
#include "gui/message_screen.h"
#include "session/uploads.h"

namespace qm {

std::string waitForUploadsInWindow(GuiWindow& window) {
  const std::string started = uploadLines();
  if (started.empty()) return started;
  // Each post ends within its time limit, so the screen does too.
  showMessageScreenUntil(started, &window, currentTheme().backgroundColor,
                         [] { return waitForUploads(std::chrono::milliseconds(0)); });
  endUploads();
  return uploadLines() + "\n";
}

}  // namespace qm
