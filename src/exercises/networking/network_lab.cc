/*
 * Builds the built-in laboratory and holds the process-wide copy. builtInNetworkLab fills every
 * NetworkLab table using small helpers that each return one settings map, so callers and tests get
 * fresh copies they can alter. initNetworkLab assigns such a copy to the function-local static
 * that networkLab returns by reference. equipmentTypeOf chains two lookups, from device to
 * equipment model and from model to type.
 */
#include "exercises/networking/network_lab.h"

namespace qm {

namespace {

// The static is created on first use, so before initNetworkLab assigns it, networkLab returns a
// default-constructed, empty laboratory.
NetworkLab& labInstance() {
  static NetworkLab lab;
  return lab;
}

// The settings all three devices share; only the equipment model, host name, default gateway and
// link-local address differ between them.
LabSettings deviceSettings(const std::string& equip, const std::string& hostName, const std::string& defaultGateway,
                           const std::string& linkLocal) {
  return {
      {"equip", equip},
      {"hostName", hostName},
      {"lineConsolePassword", "lanternquiet"},
      {"lineConsoleExecTimeout", "5"},
      {"lineVtyPassword", "lanternquiet"},
      {"lineVtyExecTimeout", "5"},
      {"lineVtyLoginLocal", "true"},
      {"secret", "maplegroves"},
      {"securityPasswordsMinLength", "10"},
      {"login-block-for", "5 attempts 3 within 45"},
      {"motd", "#Authorized Access Only!#"},
      {"defaultGateway", defaultGateway},
      {"sshUsername", "admin"},
      {"sshUsernamePrivilege", "15"},
      {"sshSecret", "robin7lake"},
      {"sshVersion", "2"},
      {"domainName", kLabDomainName},
      {"sshEncryptionBits", "1024"},
      {"modulus", "true"},
      {"ipv6AddressLinkLocal", linkLocal},
  };
}

// vtyMin and vtyMax are fixed at 0 and 15, and both routing flags take the same value.
LabSettings equipmentType(const std::string& type, const std::string& model, const std::string& routing) {
  return {{"type", type},       {"model", model},         {"vtyMin", "0"},
          {"vtyMax", "15"},     {"ipv4Routing", routing}, {"ipv6Routing", routing}};
}

LabSettings vlan(const std::string& name, bool parkingLot, bool native, bool management) {
  // LabSettings holds only text, so flags are stored as "true" or "false", and findVlanByFlag
  // matches "true" exactly.
  auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
  return {{"name", name}, {"parkingLot", flag(parkingLot)}, {"native", flag(native)}, {"management", flag(management)}};
}

LabSettings managementInterface(const std::string& address, const std::string& ipv6Address,
                                const std::string& linkLocal) {
  return {{"sviIpAddress", address},
          {"sviIpSubnetMask", "255.255.255.248"},
          {"sviIpv6Address", ipv6Address},
          {"sviIpv6LinkLocalAddress", linkLocal},
          {"sviDefaultGateway", "10.19.8.97"}};
}

LabSettings subInterface(const std::string& description, const std::string& number, const std::string& address,
                         const std::string& mask, const std::string& ipv6Address) {
  return {{"description", description},
          {"subInterface", number},
          {"ipAddress", address},
          {"ipAddressMask", mask},
          {"ipv6Address", ipv6Address}};
}

}  // namespace

NetworkLab builtInNetworkLab() {
  NetworkLab lab;
  const std::vector<std::string> allDevices = {"S1", "S2", "R1"};
  const std::vector<std::string> switches = {"S1", "S2"};

  // Each entry gives a task id, its banner title and the devices it runs for. The array order
  // becomes ciscoTasks, which is the print order.
  struct Task {
    const char* id;
    const char* title;
    std::vector<std::string> devices;
  };
  const Task tasks[] = {
      {"basicConfigs", "CONFIGURACOES BASICAS...", allDevices},
      {"basicIPConfigs", "CONFIGURACOES BASICAS DE IP...", allDevices},
      {"secureLines", "SECURE LINES...", allDevices},
      {"closePorts", "ABRIR E FECHAR PORTOS...", allDevices},
      {"createVlansOnSwitch", "CRIAR VLANS...", allDevices},
      {"moveUnusedPortsToParkingLotVlan", "MOVER PORTOS NAO USADOS PARA A VLAN DE PARKING LOT...", switches},
      {"configureManagementVlan", "CONFIGURAR MANAGEMENT VLAN...", switches},
      {"routerOnAStick", "INTER VLAN ROUTING - ROUTER ON A STICK...", allDevices},
      // The channel groups name their own switches; the one empty name only
      // tells the printer that the task runs.
      {"configureEtherchannels", "CONFIGURAR ETHERCHANNELS...", {""}},
      {"configureDhcp", "CONFIGURAR DHCP...", allDevices},
  };
  // A repeated id would be pushed onto ciscoTasks twice, while its title and devices would be
  // overwritten.
  for (const Task& task : tasks) {
    lab.ciscoTasks.push_back(task.id);
    lab.ciscoTaskTitles[task.id] = task.title;
    lab.ciscoTaskDevices[task.id] = task.devices;
  }
  // Every line and every blank separator in the script ends with this text.
  lab.iosLineSeparator = "\n";

  lab.labDevices["S1"] = deviceSettings("switch-2960", "S1", "192.168.0.1", "fe80::98");
  // An empty gateway means the setting is not set.
  lab.labDevices["S2"] = deviceSettings("switch-2960", "S2", "", "fe80::99");
  lab.labDevices["R1"] = deviceSettings("router-4321", "R1", "", "fe80::1");

  lab.equipmentTypes["switch-2960"] = equipmentType("switch", "2960", "false");
  lab.equipmentTypes["router-4321"] = equipmentType("router", "4321", "true");
  // Both models get et0/ and fa0/ ports numbered 0 to 24 and two gi0/0/ ports numbered 0 and 1.
  for (const char* equip : {"switch-2960", "router-4321"})
    lab.equipmentInterfaces[equip] = {{"et0/", 25}, {"fa0/", 25}, {"gi0/0/", 2}};
  lab.interfaceNames = {{"et", "Ethernet"}, {"fa", "FastEthernet"}, {"gi", "GigabitEthernet"}};

  // VLAN 4 is flagged as management, 5 as parking lot and 6 as native, and findVlanByFlag returns
  // these ids.
  lab.labVlans[2] = vlan("Bikes", false, false, false);
  lab.labVlans[3] = vlan("Trikes", false, false, false);
  lab.labVlans[4] = vlan("Management", false, false, true);
  lab.labVlans[5] = vlan("Parking", true, false, false);
  lab.labVlans[6] = vlan("Native", false, true, false);
  // genConfigureManagementVlan treats only devices listed here as switches; R1 is not listed.
  lab.switchVlans["S1"] = {2, 3, 4, 5, 6};
  lab.switchVlans["S2"] = {2, 3, 4, 5, 6};

  // Keyed by switch and then VLAN id; only VLAN 4, the management VLAN, has an SVI.
  lab.sviSettings["S1"][4] = managementInterface("10.19.8.98", "2001:db8:acad:c::98/64", "fe80::98");
  lab.sviSettings["S2"][4] = managementInterface("10.19.8.99", "2001:db8:acad:c::99/64", "fe80::99");

  lab.usedPorts["S1"] = {{"et0/", {}}, {"fa0/", {1, 2, 5, 6}}, {"gi0/0/", {}}};
  lab.usedPorts["S2"] = {{"et0/", {}}, {"fa0/", {1, 2, 18}}, {"gi0/0/", {}}};
  lab.usedPorts["R1"] = {{"et0/", {}}, {"fa0/", {}}, {"gi0/0/", {1}}};

  lab.stickSettings = {{"routerWithSubInterfaces", "R1"},
                       {"routerSubInterfacesPort", "gi0/0/1"},
                       {"physicalPortDescription", "Interface Trunk Física das SubInterfaces..."}};
  lab.stickSubInterfaces[2] = subInterface("Bikes", "2", "10.19.8.1", "255.255.255.192", "2001:db8:acad:a::1/64");
  lab.stickSubInterfaces[3] = subInterface("Trikes", "3", "10.19.8.65", "255.255.255.224", "2001:db8:acad:b::1/64");
  lab.stickSubInterfaces[4] =
      subInterface("Management", "4", "10.19.8.97", "255.255.255.248", "2001:db8:acad:c::1/64");
  // Parking and Native have empty address fields, which mean not set.
  lab.stickSubInterfaces[5] = subInterface("Parking", "5", "", "", "");
  lab.stickSubInterfaces[6] = subInterface("Native", "6", "", "", "");
  lab.stickAccessPorts["S1"] = {{"et0/", {}}, {"fa0/", {6}}, {"gi0/0/", {}}};
  lab.stickAccessPorts["S2"] = {{"et0/", {}}, {"fa0/", {18}}, {"gi0/0/", {}}};
  // Access VLANs are keyed by full port name, unlike the prefix-and-number port tables.
  lab.stickAccessVlans["S1"] = {{"fa0/6", 10}};
  lab.stickAccessVlans["S2"] = {{"fa0/7", 20}};
  lab.stickTrunkPorts["S1"] = {{"et0/", {}}, {"fa0/", {1, 2, 5}}, {"gi0/0/", {}}};
  lab.stickTrunkPorts["S2"] = {{"et0/", {}}, {"fa0/", {1, 2, 18}}, {"gi0/0/", {}}};

  // Group "1" bundles Fa0/1 and Fa0/2 on both switches using LACP.
  lab.etherChannelGroups["1"] = {"LACP", {{"S1", {"Fa0/1", "Fa0/2"}}, {"S2", {"Fa0/1", "Fa0/2"}}}};
  lab.lacpActiveDevice = "S2";

  // Each exclusion is one piece of text, either a start and an end address or a single address.
  lab.dhcpExcludedAddresses["R1"] = {"192.168.11.1 192.168.11.9", "192.168.11.254"};
  lab.dhcpPools["R1"]["R1-LAN"] = {{"networkAddress", "192.168.10.0"},
                                   {"subnetMask", "255.255.255.0"},
                                   {"defaultGateway", "192.168.10.1"},
                                   {"dnsServer", "192.168.20.254"},
                                   {"domainName", kLabDomainName}};
  return lab;
}

// Assigns a fresh copy over the static, so each call rebuilds the laboratory from scratch.
void initNetworkLab() { labInstance() = builtInNetworkLab(); }

const NetworkLab& networkLab() { return labInstance(); }

// Both lookups fall back to lookupOrEmpty's static empty values, so an unknown device or model
// returns a reference to an empty string that lives for the whole program.
const std::string& equipmentTypeOf(const NetworkLab& lab, const std::string& device) {
  const std::string& equip = lookupOrEmpty(lookupOrEmpty(lab.labDevices, device), "equip");
  return lookupOrEmpty(lookupOrEmpty(lab.equipmentTypes, equip), "type");
}

}  // namespace qm
