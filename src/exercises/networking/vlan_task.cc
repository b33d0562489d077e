/*
 * Emits IOS lines that create VLANs. genCreateVlansOnSwitch takes each device listed for the
 * createVlansOnSwitch task whose equipment type is exactly "switch". For each one it fills a fresh
 * IosLines through genSwitchVlans and appends it to out as a section headed by the device and the
 * task title.
 */
#include "exercises/networking/vlan_task.h"

namespace qm {

void genCreateVlansOnSwitch(const NetworkLab& lab, std::string& out) {
  const std::string& title = lookupOrEmpty(lab.ciscoTaskTitles, "createVlansOnSwitch");
  for (const std::string& device : lookupOrEmpty(lab.ciscoTaskDevices, "createVlansOnSwitch")) {
    if (equipmentTypeOf(lab, device) != "switch") continue;
    IosLines lines;
    genSwitchVlans(lab, lines, device);
    formatIosSection(lines, out, device + " -> " + title, lab.iosLineSeparator, 3);
  }
}

void genSwitchVlans(const NetworkLab& lab, IosLines& lines, const std::string& device) {
  const std::vector<int>& vlans = lookupOrEmpty(lab.switchVlans, device);
  if (vlans.empty()) {
    lines.push_back("!Falta-me criar as VLANs!!!...");
    return;
  }
  lines.push_back("enable");
  lines.push_back("configure terminal");
  for (int id : vlans) {
    const std::string& name = lookupOrEmpty(lookupOrEmpty(lab.labVlans, id), "name");
    // Ids without a name in labVlans are dropped, so only the enclosing enable, configure terminal
    // and exit lines remain for them.
    if (name.empty()) continue;
    lines.push_back("vlan " + std::to_string(id));
    lines.push_back("name " + name);
    lines.push_back("exit");
  }
  lines.push_back("exit");
}

}  // namespace qm
