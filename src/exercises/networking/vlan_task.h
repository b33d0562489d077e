// The task that creates the laboratory's VLANs, number and name, on every
// switch that the task lists; routers and unknown devices are skipped.
#pragma once

#include <string>

#include "exercises/networking/ios_lines.h"
#include "exercises/networking/network_lab.h"

namespace qm {

/// Appends one framed section per switch of the task to `out`.
void genCreateVlansOnSwitch(const NetworkLab& lab, std::string& out);

/// Appends the switch's VLAN lines, in the order of its switchVlans list; a
/// switch without VLANs gets a single comment line.
void genSwitchVlans(const NetworkLab& lab, IosLines& lines, const std::string& device);

}  // namespace qm
