// The EtherChannel task: member ports become static trunks, then join their
// channel group in the mode of the group's protocol, and each port-channel
// becomes a trunk with the native VLAN. The switches come from the channel
// groups themselves; the printer frames the lines as one section.
#pragma once

#include <string>
#include <vector>

#include "exercises/networking/ios_lines.h"
#include "exercises/networking/network_lab.h"

namespace qm {

/// The whole task's lines, hints on checking the channels included.
IosLines genConfigureEtherchannels(const NetworkLab& lab);

/// Files the number of each port name ("Gi1/0/24") under its prefix, the text
/// up to its last "/" ("Gi1/0/"), keeping order and duplicates. The number is
/// read like a C integer (leading blanks and a sign allowed, stopping at the
/// first non-digit, so "Fa0/1x" gives 1). Empty names, names without "/" and
/// names whose number is missing or outside the int32 range add nothing.
void parsePortNumbers(PortsByPrefix& ports, const std::vector<std::string>& names);

}  // namespace qm
