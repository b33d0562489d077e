// The task that gives each switch its management interface: the SVI of the
// management VLAN with its IPv4 and IPv6 addresses, and the default gateway.
#pragma once

#include <string>

#include "exercises/networking/ios_lines.h"
#include "exercises/networking/network_lab.h"

namespace qm {

/// The switch's management-interface lines, one block per SVI, smallest VLAN
/// first. A device without VLANs of its own is not a switch of the laboratory
/// and gets no lines.
IosLines genConfigureManagementVlan(const NetworkLab& lab, const std::string& device);

}  // namespace qm
