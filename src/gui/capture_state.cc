#include "gui/capture_state.h"

#include "util/time_format.h"

namespace qm {

namespace {

std::unordered_map<int, std::string>& extensionTable() {
  static std::unordered_map<int, std::string> table;
  return table;
}

}  // namespace

const std::unordered_map<int, std::string>& screenshotExtensions() { return extensionTable(); }

std::vector<std::string>& captureErrors() {
  static std::vector<std::string> lines;
  return lines;
}

void initCaptureTables() {
  extensionTable() = {{0, "png"}, {2, "gif"}, {3, "bmp"}};
  captureErrors().clear();
}

std::string captureTimeStamp(const Clocks& clocks) { return formatNow("%Y-%m-%d_%H%M%S", clocks); }

}  // namespace qm
