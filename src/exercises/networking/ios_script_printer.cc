/*
 * Turns the laboratory's task list into one IOS script string. For each id in lab.ciscoTasks it
 * looks up the title and device list, picks a generator by id and appends its sections. Per-device
 * generators run once for each listed device and are given either that device's settings or its
 * name. The VLAN, router-on-a-stick and DHCP generators write into the string themselves, and an
 * unknown id adds nothing.
 */
#include "exercises/networking/ios_script_printer.h"

#include <cstdio>

#include "exercises/networking/basic_config_tasks.h"
#include "exercises/networking/dhcp_task.h"
#include "exercises/networking/etherchannel_task.h"
#include "exercises/networking/ios_lines.h"
#include "exercises/networking/management_vlan_task.h"
#include "exercises/networking/port_tasks.h"
#include "exercises/networking/router_on_a_stick_task.h"
#include "exercises/networking/vlan_task.h"

namespace qm {

namespace {

using SettingsTask = IosLines (*)(const NetworkLab&, const LabSettings&);
using DeviceTask = IosLines (*)(const NetworkLab&, const std::string&);

}  // namespace

std::string buildCiscoIosScripts(const NetworkLab& lab) {
  std::string out;
  for (const std::string& task : lab.ciscoTasks) {
    const std::string& title = lookupOrEmpty(lab.ciscoTaskTitles, task);
    const std::vector<std::string>& devices = lookupOrEmpty(lab.ciscoTaskDevices, task);
    // Each device gets its own section titled "device -> title" followed by three blank lines.
    // When a generator returns no lines, formatIosSection drops that section, banner included.
    auto eachDevice = [&](auto generate) {
      for (const std::string& device : devices)
        formatIosSection(generate(device), out, device + " -> " + title, lab.iosLineSeparator, 3);
    };
    auto bySettings = [&](SettingsTask generate) {
      // A device missing from labDevices is handed an empty settings map.
      eachDevice([&](const std::string& device) { return generate(lab, lookupOrEmpty(lab.labDevices, device)); });
    };
    auto byName = [&](DeviceTask generate) {
      eachDevice([&](const std::string& device) { return generate(lab, device); });
    };

    // Only the router-on-a-stick and etherchannel branches check the device list and are skipped
    // when it is empty. The etherchannel list only gates the task: its single section carries the
    // bare title.
    if (task == "basicConfigs")
      bySettings(genBasicConfigs);
    else if (task == "basicIPConfigs")
      bySettings(genBasicIPConfigs);
    else if (task == "secureLines")
      bySettings(genSecureLines);
    else if (task == "closePorts")
      byName(genClosePorts);
    else if (task == "createVlansOnSwitch")
      genCreateVlansOnSwitch(lab, out);
    else if (task == "moveUnusedPortsToParkingLotVlan")
      byName(genMoveUnusedPortsToParkingLotVlan);
    else if (task == "configureManagementVlan")
      byName(genConfigureManagementVlan);
    else if (task == "routerOnAStick" && !devices.empty())
      genRouterOnAStick(lab, out);
    else if (task == "configureEtherchannels" && !devices.empty())
      formatIosSection(genConfigureEtherchannels(lab), out, title, lab.iosLineSeparator, 3);
    else if (task == "configureDhcp")
      genConfigureDhcp(lab, out);
  }
  return out;
}

void printCiscoIosScripts() {
  const std::string script = buildCiscoIosScripts(networkLab());
  std::fflush(stdout);
  std::fwrite(script.data(), 1, script.size(), stdout);
  std::fflush(stdout);
}

}  // namespace qm
