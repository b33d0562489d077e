/*
 * Writes the router-on-a-stick exercise as titled sections appended to one string.
 * genRouterOnAStick walks the task's device list twice, first for the access ports and then for
 * the trunk ports of each switch. It then builds the router's sub-interfaces from the VLAN flags,
 * the per-VLAN sub-interface settings and stickSettings, which must name both the router and its
 * physical port.
 */
#include "exercises/networking/router_on_a_stick_task.h"

#include "exercises/networking/ios_lines.h"
#include "exercises/networking/port_ranges.h"

namespace qm {

namespace {

IosLines accessPortLines(const NetworkLab& lab, const std::string& device) {
  IosLines lines;
  // A port matches only by the exact name prefix + number, so an entry "Fa0/6" never matches
  // fa0/6, and a port without an entry is skipped.
  const std::map<std::string, int>& accessVlans = lookupOrEmpty(lab.stickAccessVlans, device);
  for (const auto& [prefix, ports] : lookupOrEmpty(lab.stickAccessPorts, device)) {
    for (int port : ports) {
      const std::string name = prefix + std::to_string(port);
      auto vlan = accessVlans.find(name);
      if (vlan == accessVlans.end()) continue;
      // Each port gets its own complete enable, configure terminal and double-exit frame instead
      // of sharing one.
      lines.insert(lines.end(), {"enable", "configure terminal", "interface " + name, "switchport mode access",
                                 "switchport access vlan " + std::to_string(vlan->second), "no shutdown", "exit",
                                 "exit"});
    }
  }
  return lines;
}

IosLines trunkPortLines(const NetworkLab& lab, const std::string& device) {
  const std::string& equip = lookupOrEmpty(lookupOrEmpty(lab.labDevices, device), "equip");
  const std::map<std::string, int>& counts = lookupOrEmpty(lab.equipmentInterfaces, equip);
  IosLines body;
  for (const auto& [prefix, ports] : lookupOrEmpty(lab.stickTrunkPorts, device)) {
    if (ports.empty()) continue;
    // A prefix without a count reads 0, so compactPortRanges returns nothing and no block is
    // written; ports at or beyond the count are dropped the same way.
    interfaceRangeBlock(body, {"switchport mode trunk", "no shutdown"}, prefix, lookupOrEmpty(counts, prefix), ports,
                        true);
  }
  return inConfigurationMode(body);
}

IosLines routerLines(const NetworkLab& lab, const std::string& router, const std::string& port) {
  const std::string& linkLocal = lookupOrEmpty(lookupOrEmpty(lab.labDevices, router), "ipv6AddressLinkLocal");
  IosLines lines = {"enable", "configure terminal"};
  // VLANs are walked in id order. A VLAN becomes a routed sub-interface only when native and
  // parkingLot are both the string "false"; native "true" gives the description and native tagging
  // only; every other case, such as an empty flag or a parked VLAN, is skipped.
  for (const auto& [id, flags] : lab.labVlans) {
    const LabSettings& sub = lookupOrEmpty(lab.stickSubInterfaces, id);
    auto value = [&](const char* key) -> const std::string& { return lookupOrEmpty(sub, key); };
    const std::string& native = lookupOrEmpty(flags, "native");
    const std::string& parkingLot = lookupOrEmpty(flags, "parkingLot");
    const std::string number = std::to_string(id);
    if (native == "false" && parkingLot == "false") {
      lines.push_back("!Vlan " + number + ":...");
      // The sub-interface number comes from the settings, not the VLAN id; a VLAN without settings
      // still gets these lines, with empty values.
      lines.push_back("interface " + port + "." + value("subInterface"));
      lines.push_back("description " + value("description"));
      lines.push_back("encapsulation dot1Q " + number);
      lines.push_back("ip address " + value("ipAddress") + " " + value("ipAddressMask"));
      // The global IPv6 line is left out when empty; the link-local address comes from the
      // router's device entry and repeats in every routed block.
      if (!value("ipv6Address").empty()) lines.push_back("ipv6 address " + value("ipv6Address"));
      if (!linkLocal.empty()) lines.push_back("ipv6 address " + linkLocal + " link-local");
      lines.push_back("exit");
    } else if (native == "true") {
      lines.push_back("!Vlan " + number + ":...");
      lines.push_back("interface " + port + "." + value("subInterface"));
      lines.push_back("description " + value("description"));
      lines.push_back("encapsulation dot1Q " + number + " native");
    }
  }
  lines.insert(lines.end(), {"!Activar a interface fisica...", "interface " + port,
                             "description " + lookupOrEmpty(lab.stickSettings, "physicalPortDescription"),
                             "no shutdown", "exit", "exit", "", "!Testes...", "!show ip route | begin Gateway",
                             "!show ip interface brief | include up", "!show interfaces trunk"});
  return lines;
}

}  // namespace

void genRouterOnAStick(const NetworkLab& lab, std::string& out) {
  const std::vector<std::string>& devices = lookupOrEmpty(lab.ciscoTaskDevices, "routerOnAStick");
  const std::string& separator = lab.iosLineSeparator;
  // Two separate passes put all access sections before all trunk sections; devices whose equipment
  // type is not switch are passed over.
  for (const std::string& device : devices)
    if (equipmentTypeOf(lab, device) == "switch")
      formatIosSection(accessPortLines(lab, device), out, device + " - CONFIGURE ACCESS PORTS...", separator, 3);
  for (const std::string& device : devices)
    if (equipmentTypeOf(lab, device) == "switch")
      formatIosSection(trunkPortLines(lab, device), out, device + " - CONFIGURE TRUNK PORTS...", separator, 3);

  const std::string& router = lookupOrEmpty(lab.stickSettings, "routerWithSubInterfaces");
  const std::string& port = lookupOrEmpty(lab.stickSettings, "routerSubInterfacesPort");
  // The router section does not depend on the device list, only on both settings being non-empty.
  if (router.empty() || port.empty()) return;
  formatIosSection(routerLines(lab, router, port), out, router + " - CONFIGURAR O ROUTER E AS SUAS SUBINTERFACES...",
                   separator, 3);
}

}  // namespace qm
