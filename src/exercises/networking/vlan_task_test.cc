/*
 * Tests the VLAN task against the built-in lab. genSwitchVlans is checked on the lab's switches
 * and on edited VLAN lists, and genCreateVlansOnSwitch on its framed text, its repeatability and
 * the devices it skips.
 */
#include "exercises/networking/vlan_task.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The 18 lines that both S1 and S2 must produce: VLANs 2 to 6 in list order, each as vlan, name
// and exit, between enable/configure terminal and a final exit.
const IosLines kLabVlanLines = {"enable",     "configure terminal",
                                "vlan 2",     "name Bikes",      "exit",
                                "vlan 3",     "name Trikes",     "exit",
                                "vlan 4",     "name Management", "exit",
                                "vlan 5",     "name Parking",    "exit",
                                "vlan 6",     "name Native",     "exit",
                                "exit"};

// Runs genSwitchVlans into an empty IosLines so each case compares the whole result.
IosLines switchVlans(const NetworkLab& lab, const std::string& device) {
  IosLines lines;
  genSwitchVlans(lab, lines, device);
  return lines;
}

TEST(SwitchVlans, LaboratorySwitches) {
  const NetworkLab lab = builtInNetworkLab();
  EXPECT_EQ(switchVlans(lab, "S1"), kLabVlanLines);
  EXPECT_EQ(switchVlans(lab, "S2"), kLabVlanLines);
}

TEST(SwitchVlans, ListVariants) {
  struct Case {
    std::vector<int> vlans;
    IosLines expected;
  };
  // An empty list yields only the reminder line. Order and duplicates are kept as given, so {3, 3}
  // writes VLAN 3 twice. Ids 42 and 77 have no name and leave just the three enclosing lines.
  const Case cases[] = {
      {{}, {"!Falta-me criar as VLANs!!!..."}},
      {{6, 2}, {"enable", "configure terminal", "vlan 6", "name Native", "exit", "vlan 2", "name Bikes", "exit", "exit"}},
      {{3, 3}, {"enable", "configure terminal", "vlan 3", "name Trikes", "exit", "vlan 3", "name Trikes", "exit", "exit"}},
      {{42, 77}, {"enable", "configure terminal", "exit"}},  // VLANs without names are left out
  };
  for (const Case& c : cases) {
    NetworkLab lab = builtInNetworkLab();
    lab.switchVlans["S1"] = c.vlans;
    EXPECT_EQ(switchVlans(lab, "S1"), c.expected) << ::testing::PrintToString(c.vlans);
  }
  // R1's VLAN list reads as empty, so it gets the reminder too.
  EXPECT_EQ(switchVlans(builtInNetworkLab(), "R1"), IosLines{"!Falta-me criar as VLANs!!!..."});
  EXPECT_EQ(std::string("!Falta-me criar as VLANs!!!...").size(), 30u);

  NetworkLab lab = builtInNetworkLab();
  // Blanking VLAN 3's name drops its three lines, so 18 lines become 15.
  lab.labVlans[3]["name"] = "";
  EXPECT_EQ(switchVlans(lab, "S1").size(), kLabVlanLines.size() - 3);
}

TEST(CreateVlansOnSwitch, OneSectionPerSwitch) {
  const NetworkLab lab = builtInNetworkLab();
  std::string out;
  genCreateVlansOnSwitch(lab, out);
  std::string expected;
  for (const char* device : {"S1", "S2"}) {
    // Each section is a three-line banner naming the device and the task title, then the lab lines
    // each ending in a break, then three more line breaks.
    expected += std::string("!************************************!\n!******* ") + device +
                " -> CRIAR VLANS... *******!\n!************************************!\n";
    for (const std::string& line : kLabVlanLines) expected += line + "\n";
    expected += "\n\n\n";
  }
  EXPECT_EQ(out, expected);
  // A second run on the same lab into a fresh string gives identical text.
  std::string again;
  genCreateVlansOnSwitch(lab, again);
  EXPECT_EQ(again, out);
}

TEST(CreateVlansOnSwitch, SkipsEverythingButSwitches) {
  NetworkLab lab = builtInNetworkLab();
  // Each edit hides one device. S1 loses its equip key, and the switch-2960 entry loses its type.
  // S3's type is "Switch" with a capital, R1 is no switch and S9 is unknown, so none of them
  // yields a section.
  lab.labDevices["S1"].erase("equip");
  lab.equipmentTypes["switch-2960"].erase("type");
  lab.labDevices["S3"] = {{"equip", "switch-3650"}};
  lab.equipmentTypes["switch-3650"] = {{"type", "Switch"}};
  lab.ciscoTaskDevices["createVlansOnSwitch"] = {"S1", "S2", "R1", "S3", "S9"};
  std::string out;
  genCreateVlansOnSwitch(lab, out);
  EXPECT_EQ(out, "");

  lab = builtInNetworkLab();  // switches again, but no device listed
  lab.ciscoTaskDevices["createVlansOnSwitch"] = {};
  // Both an empty device list and a missing task entry leave out unchanged.
  genCreateVlansOnSwitch(lab, out);
  lab.ciscoTaskDevices.erase("createVlansOnSwitch");
  genCreateVlansOnSwitch(lab, out);
  EXPECT_EQ(out, "");
}

TEST(CreateVlansOnSwitch, ASwitchWithoutVlansGetsTheReminder) {
  NetworkLab lab = builtInNetworkLab();
  // S2 is listed alone with no VLAN list, so its section holds only the reminder, followed by its
  // own break and the three extra ones.
  lab.switchVlans.erase("S2");
  lab.ciscoTaskDevices["createVlansOnSwitch"] = {"S2"};
  std::string out;
  genCreateVlansOnSwitch(lab, out);
  EXPECT_EQ(out,
            "!************************************!\n"
            "!******* S2 -> CRIAR VLANS... *******!\n"
            "!************************************!\n"
            "!Falta-me criar as VLANs!!!...\n\n\n\n");
}

}  // namespace
}  // namespace qm
