/*
 * Checks the built-in laboratory tables that the task generators read: the task list with a title
 * and device list per task, the key order of the nested maps, the keys every device shares, the
 * empty addresses of the parked and native sub-interfaces, and how lookupOrEmpty and
 * equipmentTypeOf answer for missing keys. Tests that only read use networkLab(); tests that edit
 * a table take their own NetworkLab from builtInNetworkLab().
 */
#include "exercises/networking/network_lab.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Collects the keys in the map's own iteration order, so comparing with a literal vector checks
// both the key set and the order generators walk it in.
template <typename Map>
std::vector<typename Map::key_type> keysOf(const Map& map) {
  std::vector<typename Map::key_type> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

TEST(NetworkLab, StartUpBuildsTheBuiltInLaboratory) {
  const NetworkLab& lab = networkLab();
  EXPECT_EQ(lab.ciscoTasks,
            (std::vector<std::string>{"basicConfigs", "basicIPConfigs", "secureLines", "closePorts",
                                      "createVlansOnSwitch", "moveUnusedPortsToParkingLotVlan",
                                      "configureManagementVlan", "routerOnAStick", "configureEtherchannels",
                                      "configureDhcp"}));
  EXPECT_EQ(lab.iosLineSeparator, "\n");
  for (const std::string& task : lab.ciscoTasks) {
    // Every listed task needs both a non-empty title and a non-empty device list; the streamed
    // task name shows which task failed.
    EXPECT_FALSE(lookupOrEmpty(lab.ciscoTaskTitles, task).empty()) << task;
    EXPECT_FALSE(lookupOrEmpty(lab.ciscoTaskDevices, task).empty()) << task;
  }
  // The channel groups name their switches; the task lists one empty name.
  EXPECT_EQ(lab.ciscoTaskDevices.at("configureEtherchannels"), std::vector<std::string>{""});
  EXPECT_EQ(lab.ciscoTaskDevices.at("configureManagementVlan"), (std::vector<std::string>{"S1", "S2"}));
}

TEST(NetworkLab, TablesWalkInKeyOrder) {
  const NetworkLab lab = builtInNetworkLab();
  // Generators emit one block per entry in map order: VLANs by number, devices and interface
  // prefixes by string comparison, so et0/ comes before fa0/ and gi0/0/.
  EXPECT_EQ(keysOf(lab.labVlans), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(keysOf(lab.labDevices), (std::vector<std::string>{"R1", "S1", "S2"}));
  for (const char* device : {"S1", "S2", "R1"})
    EXPECT_EQ(keysOf(lab.usedPorts.at(device)), (std::vector<std::string>{"et0/", "fa0/", "gi0/0/"})) << device;
}

TEST(NetworkLab, DevicesShareTheirKeysAndTheDomain) {
  const NetworkLab lab = builtInNetworkLab();
  const auto keys = keysOf(lab.labDevices.at("S1"));
  // Every device carries the same 20 keys; an unset value is stored as an empty string, as
  // defaultGateway on S2 and R1 shows.
  EXPECT_EQ(keys.size(), 20u);
  for (const char* device : {"S2", "R1"}) EXPECT_EQ(keysOf(lab.labDevices.at(device)), keys) << device;
  // The default gateway is present everywhere, set on S1 only.
  EXPECT_EQ(lab.labDevices.at("S1").at("defaultGateway"), "192.168.0.1");
  EXPECT_EQ(lab.labDevices.at("S2").at("defaultGateway"), "");
  EXPECT_EQ(lab.labDevices.at("R1").at("defaultGateway"), "");
  for (const char* device : {"S1", "S2", "R1"})
    EXPECT_EQ(lab.labDevices.at(device).at("domainName"), kLabDomainName) << device;
  EXPECT_EQ(lab.dhcpPools.at("R1").at("R1-LAN").at("domainName"), kLabDomainName);
}

TEST(NetworkLab, StickSubInterfacesOfParkedAndNativeVlansHaveNoAddresses) {
  const NetworkLab lab = builtInNetworkLab();
  for (int vlan : {5, 6}) {
    const LabSettings& sub = lab.stickSubInterfaces.at(vlan);
    EXPECT_EQ(sub.size(), 5u);
    EXPECT_EQ(sub.at("ipAddress"), "");
    EXPECT_EQ(sub.at("ipAddressMask"), "");
    EXPECT_EQ(sub.at("ipv6Address"), "");
  }
  for (const auto& entry : lab.stickSubInterfaces) EXPECT_FALSE(entry.second.contains("native"));
}

TEST(NetworkLab, MissingKeysReadAsEmptyAndNeverInsert) {
  const NetworkLab& lab = networkLab();
  const size_t devices = lab.labDevices.size();
  // A missing key reads as an empty value of the mapped type: an empty container, 0 for an int
  // count, "" for a setting. The size and contains checks below prove nothing was inserted, which
  // operator[] would have done.
  EXPECT_TRUE(lookupOrEmpty(lab.labDevices, "S9").empty());
  EXPECT_TRUE(lookupOrEmpty(lab.switchVlans, "R1").empty());
  EXPECT_TRUE(lookupOrEmpty(lab.labVlans, 99).empty());
  EXPECT_EQ(lookupOrEmpty(lab.equipmentInterfaces.at("switch-2960"), "xx0/"), 0);
  EXPECT_EQ(lookupOrEmpty(lab.labDevices.at("S1"), "noSuchKey"), "");
  EXPECT_EQ(lab.labDevices.size(), devices);
  EXPECT_FALSE(lab.switchVlans.contains("R1"));
  EXPECT_FALSE(lab.labDevices.at("S1").contains("noSuchKey"));
}

TEST(NetworkLab, EquipmentTypeOfFollowsTheEquipKey) {
  NetworkLab lab = builtInNetworkLab();
  EXPECT_EQ(equipmentTypeOf(lab, "S1"), "switch");
  EXPECT_EQ(equipmentTypeOf(lab, "R1"), "router");
  EXPECT_EQ(equipmentTypeOf(lab, "S9"), "");
  // operator[] makes S2 name equipment that equipmentTypes lacks, so the lookup chain must fall
  // back to "" without adding that name.
  lab.labDevices["S2"]["equip"] = "switch-9999";
  EXPECT_EQ(equipmentTypeOf(lab, "S2"), "");
  EXPECT_FALSE(lab.equipmentTypes.contains("switch-9999"));
}

}  // namespace
}  // namespace qm
