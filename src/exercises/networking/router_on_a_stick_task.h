// The inter-VLAN routing task: access and trunk ports on the switches, and on
// the router one 802.1Q sub-interface per routed VLAN plus the native VLAN on
// a single physical port. It frames its own sections, titled per role.
#pragma once

#include <string>

#include "exercises/networking/network_lab.h"

namespace qm {

/// Appends, in order, an access-port section per listed switch, a trunk-port
/// section per listed switch and the router section; sections without lines
/// are left out.
void genRouterOnAStick(const NetworkLab& lab, std::string& out);

}  // namespace qm
