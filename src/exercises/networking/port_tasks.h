// The two tasks on a device's physical ports: switch the used ports on and
// the others off, and park the unused ports in the parking-lot VLAN. Both
// take a device name and return the section's lines, one block per interface
// type of the device's equipment, inside "configure terminal".
#pragma once

#include <string>

#include "exercises/networking/ios_lines.h"
#include "exercises/networking/network_lab.h"

namespace qm {

/// "no shutdown" on the used ports, "shutdown" on the others.
IosLines genClosePorts(const NetworkLab& lab, const std::string& device);

/// Unused ports become shut access ports of the parking-lot VLAN; empty when no
/// VLAN is flagged as the parking lot.
IosLines genMoveUnusedPortsToParkingLotVlan(const NetworkLab& lab, const std::string& device);

}  // namespace qm
