/*
 * Generates a switch's management-interface lines from sviSettings, one block per SVI in ascending
 * VLAN id, between "enable", "configure terminal" and a closing "exit". A missing SVI table yields
 * a single note line instead. An SVI lacking IPv4 data ends the output with a note and no closing
 * exit.
 */
#include "exercises/networking/management_vlan_task.h"

namespace qm {

IosLines genConfigureManagementVlan(const NetworkLab& lab, const std::string& device) {
  // Only devices listed in switchVlans are switches, so any other device returns empty and its
  // section is not printed.
  if (!lab.switchVlans.contains(device)) return {};
  auto svis = lab.sviSettings.find(device);
  if (svis == lab.sviSettings.end()) return {"!Someone forgot to insert the SVI vlans' configurations!..."};

  IosLines lines = {"enable", "configure terminal"};
  for (const auto& [id, settings] : svis->second) {
    auto setting = [&](const char* key) -> const std::string& { return lookupOrEmpty(settings, key); };
    // Only the three IPv4 values are required; empty IPv6 values are written as they are.
    if (setting("sviDefaultGateway").empty() || setting("sviIpAddress").empty() ||
        setting("sviIpSubnetMask").empty()) {
      lines.push_back("!Falta-me fazer a Management Interface...");
      return lines;
    }
    lines.push_back("interface vlan " + std::to_string(id));
    // A VLAN id missing from labVlans gives "description " with nothing after it.
    lines.push_back("description " + lookupOrEmpty(lookupOrEmpty(lab.labVlans, id), "name"));
    lines.push_back("ip address " + setting("sviIpAddress") + " " + setting("sviIpSubnetMask"));
    lines.push_back("ipv6 address " + setting("sviIpv6Address"));
    lines.push_back("ipv6 address " + setting("sviIpv6LinkLocalAddress") + " link-local");
    lines.push_back("no shutdown");
    lines.push_back("exit");
    lines.push_back("ip default-gateway " + setting("sviDefaultGateway"));
  }
  lines.push_back("exit");
  return lines;
}

}  // namespace qm
