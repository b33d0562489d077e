/*
 * Backs the capture file names: a static table of extensions by export code and a stamp of the
 * wall clock's time.
 */
#include "gui/capture_state.h"

#include "util/time_format.h"

namespace qm {

const std::unordered_map<int, std::string>& screenshotExtensions() {
  static const std::unordered_map<int, std::string> table{{0, "png"}, {2, "gif"}, {3, "bmp"}};
  return table;
}

std::string captureTimeStamp(const Clocks& clocks) { return formatNow("%Y-%m-%d_%H%M%S", clocks); }

}  // namespace qm
