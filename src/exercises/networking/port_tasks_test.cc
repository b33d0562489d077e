/*
 * Checks the close-ports and parking-lot sections against complete expected line lists. It covers
 * the lab's S1, S2 and R1, then S1 with its interface table and used ports swapped per case, then
 * unknown devices and prefixes, and finally changes to which VLAN is flagged as the parking lot.
 */
#include "exercises/networking/port_tasks.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Adds the frame the tests expect around a non-empty body: enable and configure terminal before
// it, one exit after it.
IosLines configured(IosLines body) {
  body.insert(body.begin(), {"enable", "configure terminal"});
  body.push_back("exit");
  return body;
}

TEST(ClosePorts, LaboratoryDevices) {
  const NetworkLab lab = builtInNetworkLab();
  // All three devices have Ethernet ports 0 to 24 and use none of them, so each section opens with
  // one shut et0/ range; types follow prefix order: Ethernet, FastEthernet, GigabitEthernet.
  const IosLines ethernet = {"!Interfaces Ethernet...", "interface range et0/0-24", "shutdown", "exit"};
  const IosLines switchGigabit = {"!Interfaces GigabitEthernet...", "interface range gi0/0/0-1", "shutdown", "exit"};

  IosLines s1 = ethernet;
  s1.insert(s1.end(), {"!Interfaces FastEthernet...", "interface range fa0/1-2,fa0/5-6", "no shutdown", "exit",
                       "interface range fa0/0,fa0/3-4,fa0/7-24", "shutdown", "exit"});
  s1.insert(s1.end(), switchGigabit.begin(), switchGigabit.end());
  EXPECT_EQ(genClosePorts(lab, "S1"), configured(s1));

  IosLines s2 = ethernet;
  s2.insert(s2.end(), {"!Interfaces FastEthernet...", "interface range fa0/1-2,fa0/18", "no shutdown", "exit",
                       "interface range fa0/0,fa0/3-17,fa0/19-24", "shutdown", "exit"});
  s2.insert(s2.end(), switchGigabit.begin(), switchGigabit.end());
  EXPECT_EQ(genClosePorts(lab, "S2"), configured(s2));

  IosLines r1 = ethernet;
  // R1 uses only gi0/0/1, so every FastEthernet port is shut and the GigabitEthernet block lists
  // the used port before the unused one.
  r1.insert(r1.end(), {"!Interfaces FastEthernet...", "interface range fa0/0-24", "shutdown", "exit",
                       "!Interfaces GigabitEthernet...", "interface range gi0/0/1", "no shutdown", "exit",
                       "interface range gi0/0/0", "shutdown", "exit"});
  EXPECT_EQ(genClosePorts(lab, "R1"), configured(r1));
}

struct PortCase {
  std::string name;
  std::map<std::string, int> interfaces;
  std::vector<int> used;  // under "fa0/"
  IosLines closePorts;    // body, without the configuration-mode frame
  IosLines parkingLot;
};

TEST(PortTasks, InterfaceTypeVariants) {
  const IosLines park = {"switchport mode access", "switchport access vlan 5", "description Not used!!!",
                         "shutdown", "exit"};
  auto parked = [&](const std::string& range) {
    IosLines lines = {"!Interfaces FastEthernet...", "interface range " + range};
    lines.insert(lines.end(), park.begin(), park.end());
    return lines;
  };
  // An empty expected list means no lines at all, not even the frame. With every port used, the
  // parking-lot body still holds the interface comment, because that line is written before the
  // empty range block.
  const PortCase cases[] = {
      {"all ports used",
       {{"fa0/", 3}},
       {0, 1, 2},
       {"!Interfaces FastEthernet...", "interface range fa0/0-2", "no shutdown", "exit"},
       {"!Interfaces FastEthernet..."}},
      {"no port used",
       {{"fa0/", 25}},
       {},
       {"!Interfaces FastEthernet...", "interface range fa0/0-24", "shutdown", "exit"},
       parked("fa0/0-24")},
      {"a port beyond the count",
       {{"fa0/", 25}},
       {30},
       {"!Interfaces FastEthernet...", "interface range fa0/0-24", "shutdown", "exit"},
       parked("fa0/0-24")},
      {"runs of one and of two",
       {{"fa0/", 6}},
       {1, 2, 5},
       {"!Interfaces FastEthernet...", "interface range fa0/1-2,fa0/5", "no shutdown", "exit",
        "interface range fa0/0,fa0/3-4", "shutdown", "exit"},
       parked("fa0/0,fa0/3-4")},
      {"counts below one", {{"fa0/", 0}, {"gi0/", -1}}, {}, {}, {}},
      {"no interface types", {}, {}, {}, {}},
  };
  for (const PortCase& c : cases) {
    NetworkLab lab = builtInNetworkLab();
    // S1 names the switch-2960 equipment, so replacing this entry changes S1's interface types and
    // counts.
    lab.equipmentInterfaces["switch-2960"] = c.interfaces;
    lab.usedPorts["S1"] = {{"fa0/", c.used}};
    EXPECT_EQ(genClosePorts(lab, "S1"), c.closePorts.empty() ? IosLines{} : configured(c.closePorts)) << c.name;
    EXPECT_EQ(genMoveUnusedPortsToParkingLotVlan(lab, "S1"),
              c.parkingLot.empty() ? IosLines{} : configured(c.parkingLot))
        << c.name;
  }
}

TEST(PortTasks, UnknownDevicesAndPrefixes) {
  NetworkLab lab = builtInNetworkLab();
  EXPECT_EQ(genClosePorts(lab, "S9"), IosLines{});
  EXPECT_EQ(genMoveUnusedPortsToParkingLotVlan(lab, "S9"), IosLines{});

  // Prefixes "x" and "zz9/" have no names, so the comment reads "!Interfaces ..."; with S1 gone
  // from usedPorts, every port counts as unused.
  lab.equipmentInterfaces["switch-2960"] = {{"x", 1}, {"zz9/", 1}};
  lab.usedPorts.erase("S1");
  EXPECT_EQ(genClosePorts(lab, "S1"), configured({"!Interfaces ...", "interface range x0", "shutdown", "exit",
                                                  "!Interfaces ...", "interface range zz9/0", "shutdown", "exit"}));
  // The generator only reads usedPorts, so the erased entry is not recreated.
  EXPECT_FALSE(lab.usedPorts.contains("S1"));
}

TEST(ParkingLot, LaboratorySwitches) {
  const NetworkLab lab = builtInNetworkLab();
  for (const auto& [device, fastEthernet] :
       std::map<std::string, std::string>{{"S1", "fa0/0,fa0/3-4,fa0/7-24"}, {"S2", "fa0/0,fa0/3-17,fa0/19-24"}}) {
    IosLines body;
    for (const auto& [comment, range] : std::vector<std::pair<std::string, std::string>>{
             {"!Interfaces Ethernet...", "et0/0-24"},
             {"!Interfaces FastEthernet...", fastEthernet},
             {"!Interfaces GigabitEthernet...", "gi0/0/0-1"}})
      body.insert(body.end(), {comment, "interface range " + range, "switchport mode access",
                               "switchport access vlan 5", "description Not used!!!", "shutdown", "exit"});
    EXPECT_EQ(genMoveUnusedPortsToParkingLotVlan(lab, device), configured(body)) << device;
  }
}

TEST(ParkingLot, FollowsTheFlaggedVlan) {
  NetworkLab lab = builtInNetworkLab();
  lab.labVlans[5]["parkingLot"] = "false";
  lab.labVlans[9] = {{"name", "Spare"}, {"parkingLot", "true"}};
  // Index 5 is the access-VLAN line, after enable, configure terminal, the Ethernet comment, its
  // range line and switchport mode access.
  EXPECT_EQ(genMoveUnusedPortsToParkingLotVlan(lab, "S1")[5], "switchport access vlan 9");
  // With VLANs 7 and 9 both flagged, the smaller id wins.
  lab.labVlans[7] = {{"parkingLot", "true"}};  // two flagged: the smaller id
  EXPECT_EQ(genMoveUnusedPortsToParkingLotVlan(lab, "S1")[5], "switchport access vlan 7");
  lab.labVlans.erase(7);
  lab.labVlans.erase(9);
  // With VLAN 5 unflagged and the added VLANs removed, no VLAN is the parking lot, so every device
  // gets no lines, R1 included.
  for (const char* device : {"S1", "S2", "R1"}) EXPECT_EQ(genMoveUnusedPortsToParkingLotVlan(lab, device), IosLines{});
}

}  // namespace
}  // namespace qm
