/*
 * Builds the two per-port sections for one device from the lab tables. The device's equip name
 * selects a map of prefix to port count, and for each interface type in prefix order the used
 * ports decide which ranges are enabled, shut or parked. Missing entries read as empty, so an
 * unknown device or equipment gives no body, and inConfigurationMode adds the frame.
 */
#include "exercises/networking/port_tasks.h"

#include "exercises/networking/port_ranges.h"

namespace qm {

namespace {

const std::map<std::string, int>& interfaceCounts(const NetworkLab& lab, const std::string& device) {
  return lookupOrEmpty(lab.equipmentInterfaces, lookupOrEmpty(lookupOrEmpty(lab.labDevices, device), "equip"));
}

std::string interfacesComment(const NetworkLab& lab, const std::string& prefix) {
  // Only the first two characters name the type ("fa0/" looks up "fa"); an unknown one leaves
  // "!Interfaces ...".
  return "!Interfaces " + lookupOrEmpty(lab.interfaceNames, prefix.substr(0, 2)) + "...";
}

}  // namespace

IosLines genClosePorts(const NetworkLab& lab, const std::string& device) {
  IosLines body;
  for (const auto& [prefix, count] : interfaceCounts(lab, device)) {
    // Used and unused ranges split ports 0 to count-1 between them, so a count of at least 1
    // always yields one or two blocks after the comment.
    if (count < 1) continue;
    const std::vector<int>& used = lookupOrEmpty(lookupOrEmpty(lab.usedPorts, device), prefix);
    body.push_back(interfacesComment(lab, prefix));
    interfaceRangeBlock(body, {"no shutdown"}, prefix, count, used, true);
    interfaceRangeBlock(body, {"shutdown"}, prefix, count, used, false);
  }
  return inConfigurationMode(body);
}

IosLines genMoveUnusedPortsToParkingLotVlan(const NetworkLab& lab, const std::string& device) {
  // -1 means no VLAN carries the flag, and the section is then left out.
  const int parkingLot = findVlanByFlag(lab, "parkingLot");
  if (parkingLot == -1) return {};
  const IosLines commands = {"switchport mode access", "switchport access vlan " + std::to_string(parkingLot),
                             "description Not used!!!", "shutdown"};
  IosLines body;
  for (const auto& [prefix, count] : interfaceCounts(lab, device)) {
    if (count < 1) continue;
    body.push_back(interfacesComment(lab, prefix));
    interfaceRangeBlock(body, commands, prefix, count, lookupOrEmpty(lookupOrEmpty(lab.usedPorts, device), prefix),
                        false);
  }
  return inConfigurationMode(body);
}

}  // namespace qm
