// Port lists written the way "interface range" takes them: runs of ports of
// one interface type joined by "," ("fa0/0,fa0/3-4,fa0/7-24").
#pragma once

#include <string>
#include <vector>

#include "exercises/networking/ios_lines.h"

namespace qm {

/// The ranges of the ports 0 to count-1 that are in `ports` (listed) or not in
/// it (!listed). Order and duplicates of `ports` do not matter, numbers outside
/// 0 to count-1 are ignored; empty when no port qualifies or count < 1.
std::string compactPortRanges(const std::vector<int>& ports, int count, const std::string& prefix, bool listed);

/// Appends the run first .. next-1 to `text` (after a ","): prefix + first +
/// "-" + last, or prefix + last for a run of one port.
void formatPortRange(std::string& text, int next, int first, const std::string& prefix);

/// Appends "interface range " + the ranges, the commands and "exit"; nothing
/// when no port qualifies.
void interfaceRangeBlock(IosLines& lines, const IosLines& commands, const std::string& prefix, int count,
                         const std::vector<int>& ports, bool listed);

/// interfaceRangeBlock over the listed ports 0 to 24.
void channelInterfaceRangeBlock(IosLines& lines, const IosLines& commands, const std::string& prefix,
                                const std::vector<int>& ports);

}  // namespace qm
