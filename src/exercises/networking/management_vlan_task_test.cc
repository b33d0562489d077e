/*
 * Tests genConfigureManagementVlan against expected lists built from two helpers. vlanBlock spells
 * out one SVI block with the laboratory's fixed mask and gateway, and framed wraps blocks in the
 * configuration-mode lines. The cases cover both built-in switches, empty or missing SVI tables,
 * VLAN order, incomplete entries, empty IPv6 values and non-switch devices.
 */
#include "exercises/networking/management_vlan_task.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

IosLines vlanBlock(int id, const std::string& description, const std::string& address, const std::string& ipv6,
                   const std::string& linkLocal) {
  return {"interface vlan " + std::to_string(id),
          "description " + description,
          "ip address " + address + " 255.255.255.248",
          "ipv6 address " + ipv6,
          "ipv6 address " + linkLocal + " link-local",
          "no shutdown",
          "exit",
          "ip default-gateway 10.19.8.97"};
}

// Passing closed=false leaves off the final exit, matching output cut short by an incomplete SVI.
IosLines framed(std::vector<IosLines> blocks, bool closed = true) {
  IosLines lines = {"enable", "configure terminal"};
  for (const IosLines& block : blocks) lines.insert(lines.end(), block.begin(), block.end());
  if (closed) lines.push_back("exit");
  return lines;
}

TEST(ManagementVlan, LaboratorySwitches) {
  const NetworkLab lab = builtInNetworkLab();
  EXPECT_EQ(genConfigureManagementVlan(lab, "S1"),
            framed({vlanBlock(4, "Management", "10.19.8.98", "2001:db8:acad:c::98/64", "fe80::98")}));
  EXPECT_EQ(genConfigureManagementVlan(lab, "S2"),
            framed({vlanBlock(4, "Management", "10.19.8.99", "2001:db8:acad:c::99/64", "fe80::99")}));
}

TEST(ManagementVlan, MissingOrEmptySviData) {
  NetworkLab lab = builtInNetworkLab();
  lab.sviSettings["S1"].clear();
  // An empty SVI table still gives the enable/configure terminal/exit frame, while a missing one
  // gives only the note.
  EXPECT_EQ(genConfigureManagementVlan(lab, "S1"), framed({}));
  lab.sviSettings.erase("S1");
  EXPECT_EQ(genConfigureManagementVlan(lab, "S1"),
            IosLines{"!Someone forgot to insert the SVI vlans' configurations!..."});
}

TEST(ManagementVlan, VlansInNumberOrder) {
  NetworkLab lab = builtInNetworkLab();
  LabSettings svi = lab.sviSettings["S1"][4];
  lab.sviSettings["S1"].clear();
  lab.sviSettings["S1"][10] = svi;
  lab.sviSettings["S1"][9] = svi;
  const IosLines lines = genConfigureManagementVlan(lab, "S1");
  // Two 8-line blocks plus the 2 opening lines and the final exit make 19 lines, with VLAN 9's
  // block at index 2 and VLAN 10's at index 10.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[2], "interface vlan 9");
  EXPECT_EQ(lines[10], "interface vlan 10");
  EXPECT_EQ(lines[3], "description ");  // VLAN 9 is not in the VLAN table
}

TEST(ManagementVlan, AnIncompleteVlanEndsTheLines) {
  for (const char* key : {"sviDefaultGateway", "sviIpAddress", "sviIpSubnetMask"}) {
    NetworkLab lab = builtInNetworkLab();
    LabSettings second = lab.sviSettings["S1"][4];
    second.erase(key);
    // VLAN 5 sorts after VLAN 4, so VLAN 4's block is complete before VLAN 5 hits the missing key
    // and ends the list without an exit.
    lab.sviSettings["S1"][5] = second;
    IosLines expected = framed({vlanBlock(4, "Management", "10.19.8.98", "2001:db8:acad:c::98/64", "fe80::98")},
                               false);
    expected.push_back("!Falta-me fazer a Management Interface...");
    EXPECT_EQ(genConfigureManagementVlan(lab, "S1"), expected) << key;
  }
}

TEST(ManagementVlan, EmptyIpv6ValuesAreWrittenAsTheyStand) {
  NetworkLab lab = builtInNetworkLab();
  lab.sviSettings["S1"][4]["sviIpv6Address"] = "";
  lab.sviSettings["S1"][4].erase("sviIpv6LinkLocalAddress");
  const IosLines lines = genConfigureManagementVlan(lab, "S1");
  // Indices 5 and 6 are the first block's IPv6 lines; the missing link-local key reads as empty
  // text, leaving two spaces before "link-local".
  EXPECT_EQ(lines[5], "ipv6 address ");
  EXPECT_EQ(lines[6], "ipv6 address  link-local");
  // Reading the setting does not put the erased key back.
  EXPECT_FALSE(lab.sviSettings["S1"][4].contains("sviIpv6LinkLocalAddress"));
}

TEST(ManagementVlan, DevicesWithoutVlansGetNoLines) {
  const NetworkLab lab = builtInNetworkLab();
  EXPECT_EQ(genConfigureManagementVlan(lab, "R1"), IosLines{});
  // R1 has no switchVlans entry and S9 is unknown, so neither gets any lines, not even the
  // missing-SVI note.
  EXPECT_EQ(genConfigureManagementVlan(lab, "S9"), IosLines{});
}

}  // namespace
}  // namespace qm
