/*
 * Turns a set of port numbers into the comma-separated run list that "interface range" takes, then
 * wraps it with commands into a block of IOS lines. compactPortRanges scans ports 0 to count-1
 * once, closes a run at every switch between listed and unlisted, and passes runs of the wanted
 * kind to formatPortRange; interfaceRangeBlock writes nothing when that list is empty.
 */
#include "exercises/networking/port_ranges.h"

#include <algorithm>

namespace qm {

std::string compactPortRanges(const std::vector<int>& ports, int count, const std::string& prefix, bool listed) {
  std::string text;
  // Without this guard the final step would format the run 0 to -1 as "fa0/-1" whenever unlisted
  // ports are wanted.
  if (count < 1) return text;
  auto isListed = [&](int port) { return std::find(ports.begin(), ports.end(), port) != ports.end(); };
  int runStart = 0;
  bool previous = false;
  for (int port = 0; port < count; ++port) {
    const bool state = isListed(port);
    // The port > 0 test makes the first run start at 0 whatever its state. For {1,2,5,6}, count
    // 25, listed: switches at 1, 3, 5 and 7 close runs 0, 1-2, 3-4 and 5-6, and the listed ones
    // give "fa0/1-2,fa0/5-6".
    if (state != previous && port > 0) {
      if (previous == listed) formatPortRange(text, port, runStart, prefix);
      runStart = port;
    }
    previous = state;
  }
  if (previous == listed) formatPortRange(text, count, runStart, prefix);
  return text;
}

void formatPortRange(std::string& text, int next, int first, const std::string& prefix) {
  if (!text.empty()) text += ",";
  const int last = next - 1;
  if (first < last)
    text += prefix + std::to_string(first) + "-" + std::to_string(last);
  else
    text += prefix + std::to_string(last);
}

void interfaceRangeBlock(IosLines& lines, const IosLines& commands, const std::string& prefix, int count,
                         const std::vector<int>& ports, bool listed) {
  const std::string ranges = compactPortRanges(ports, count, prefix, listed);
  if (ranges.empty()) return;
  lines.push_back("interface range " + ranges);
  lines.insert(lines.end(), commands.begin(), commands.end());
  lines.push_back("exit");
}

void channelInterfaceRangeBlock(IosLines& lines, const IosLines& commands, const std::string& prefix,
                                const std::vector<int>& ports) {
  interfaceRangeBlock(lines, commands, prefix, 25, ports, true);
}

}  // namespace qm
