// The built-in networking laboratory: two 2960 switches (S1, S2) and a 4321
// router (R1), with the tasks whose model IOS scripts "--cisco" prints.
//
// One process-wide NetworkLab is built at start-up by initNetworkLab and only
// read afterwards, on the main thread. The script generators take the
// laboratory as a parameter, so tests can hand them altered copies of
// builtInNetworkLab(). Every map is ordered: generators walk them in key order
// (text keys bytewise, VLAN ids numerically). Readers look entries up with
// lookupOrEmpty, which never inserts: a key a table lacks reads as an empty
// value (empty text, list or map, or 0).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qm {

/// Setting key to text; an empty text means "not set", flags are "true"/"false".
using LabSettings = std::map<std::string, std::string>;
/// Interface prefix ("fa0/", "gi0/0/") to port numbers, in the order given.
using PortsByPrefix = std::map<std::string, std::vector<int>>;

struct EtherChannelGroup {
  std::string protocol;  // "PAgP", "LACP" or "Negotiated LACP"
  /// Device to its member port names ("Fa0/1"), in the order given.
  std::map<std::string, std::vector<std::string>> memberPorts;
};

struct NetworkLab {
  /// Task ids in the order the script prints them.
  std::vector<std::string> ciscoTasks;
  std::map<std::string, std::string> ciscoTaskTitles;
  std::map<std::string, std::vector<std::string>> ciscoTaskDevices;
  std::string iosLineSeparator;

  std::map<std::string, LabSettings> labDevices;
  std::map<std::string, LabSettings> equipmentTypes;
  /// Equipment model to interface prefix to port count (ports 0 to count-1).
  std::map<std::string, std::map<std::string, int>> equipmentInterfaces;
  /// Two-letter abbreviation ("fa") to the full type name ("FastEthernet").
  std::map<std::string, std::string> interfaceNames;

  std::map<int, LabSettings> labVlans;
  std::map<std::string, std::vector<int>> switchVlans;
  /// Switch to management VLAN id to its interface settings.
  std::map<std::string, std::map<int, LabSettings>> sviSettings;
  std::map<std::string, PortsByPrefix> usedPorts;

  LabSettings stickSettings;
  std::map<int, LabSettings> stickSubInterfaces;
  std::map<std::string, PortsByPrefix> stickAccessPorts;
  /// Switch to full port name ("fa0/6") to its access VLAN.
  std::map<std::string, std::map<std::string, int>> stickAccessVlans;
  std::map<std::string, PortsByPrefix> stickTrunkPorts;

  /// Channel-group number, as text, to the group.
  std::map<std::string, EtherChannelGroup> etherChannelGroups;
  std::string lacpActiveDevice;

  std::map<std::string, std::vector<std::string>> dhcpExcludedAddresses;
  /// DHCP server to pool name to pool settings.
  std::map<std::string, std::map<std::string, LabSettings>> dhcpPools;
};

/// The DNS domain of the laboratory, shared by every device and the DHCP pool.
inline constexpr const char* kLabDomainName = "labredes.example";

/// A fresh copy of the built-in laboratory.
NetworkLab builtInNetworkLab();

/// Builds the process-wide laboratory; runStartupInitialisers calls it.
void initNetworkLab();

/// The process-wide laboratory built by initNetworkLab.
const NetworkLab& networkLab();

/// The value stored under `key`, or an empty value when the map lacks it. The
/// map is never changed.
template <typename Map, typename Key>
const typename Map::mapped_type& lookupOrEmpty(const Map& map, const Key& key) {
  static const typename Map::mapped_type empty{};
  auto found = map.find(key);
  return found == map.end() ? empty : found->second;
}

/// The `type` of the device's equipment ("switch", "router"); empty when the
/// device or its equipment is unknown.
const std::string& equipmentTypeOf(const NetworkLab& lab, const std::string& device);

}  // namespace qm
