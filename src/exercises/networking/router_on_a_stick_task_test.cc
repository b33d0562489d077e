/*
 * Compares the full text of genRouterOnAStick with sections built through the same
 * formatIosSection call, so only the lines and section order are under test. After the lab case,
 * each variant edits the tables: a router in the device list, access-port names that differ in
 * case, trunk ports past the count, changed VLAN flags and settings, and a missing router name or
 * port.
 */
#include "exercises/networking/router_on_a_stick_task.h"

#include <gtest/gtest.h>

#include "exercises/networking/ios_lines.h"

namespace qm {
namespace {

// Uses the "\n" separator the lab's iosLineSeparator holds and the same last argument as the
// generator.
std::string section(const std::string& title, const IosLines& lines) {
  std::string out;
  formatIosSection(lines, out, title, "\n", 3);
  return out;
}

// Closes every router section whatever the VLAN table holds.
const IosLines kRouterTail = {"!Activar a interface fisica...",
                              "interface gi0/0/1",
                              "description Interface Trunk Física das SubInterfaces...",
                              "no shutdown",
                              "exit",
                              "exit",
                              "",
                              "!Testes...",
                              "!show ip route | begin Gateway",
                              "!show ip interface brief | include up",
                              "!show interfaces trunk"};

// One routed VLAN on gi0/0/1, with the sub-interface number equal to the VLAN id and R1's
// link-local address fe80::1 in each block.
IosLines routedBlock(int id, const std::string& description, const std::string& address, const std::string& mask,
                     const std::string& ipv6) {
  const std::string n = std::to_string(id);
  return {"!Vlan " + n + ":...", "interface gi0/0/1." + n, "description " + description, "encapsulation dot1Q " + n,
          "ip address " + address + " " + mask, "ipv6 address " + ipv6, "ipv6 address fe80::1 link-local", "exit"};
}

// VLANs 2, 3 and 4 are routed, parked VLAN 5 gets nothing and VLAN 6 is native: 2 + 3 × 8 + 4 + 11
// gives the 41 lines checked below.
IosLines labRouterLines() {
  IosLines lines = {"enable", "configure terminal"};
  for (const IosLines& block :
       {routedBlock(2, "Bikes", "10.19.8.1", "255.255.255.192", "2001:db8:acad:a::1/64"),
        routedBlock(3, "Trikes", "10.19.8.65", "255.255.255.224", "2001:db8:acad:b::1/64"),
        routedBlock(4, "Management", "10.19.8.97", "255.255.255.248", "2001:db8:acad:c::1/64"),
        IosLines{"!Vlan 6:...", "interface gi0/0/1.6", "description Native", "encapsulation dot1Q 6 native"},
        kRouterTail})
    lines.insert(lines.end(), block.begin(), block.end());
  return lines;
}

const char* const kRouterTitle = "R1 - CONFIGURAR O ROUTER E AS SUAS SUBINTERFACES...";

// Starts from a fresh string on each call, because genRouterOnAStick appends to the one it is
// given.
std::string routerOnAStick(const NetworkLab& lab) {
  std::string out;
  genRouterOnAStick(lab, out);
  return out;
}

TEST(RouterOnAStick, LaboratorySections) {
  const NetworkLab lab = builtInNetworkLab();
  EXPECT_EQ(labRouterLines().size(), 41u);
  const std::string expected =
      section("S1 - CONFIGURE ACCESS PORTS...",
              {"enable", "configure terminal", "interface fa0/6", "switchport mode access", "switchport access vlan 10",
               "no shutdown", "exit", "exit"}) +
      // S2's access port fa0/18 has no access VLAN (its entry names fa0/7).
      section("S1 - CONFIGURE TRUNK PORTS...", {"enable", "configure terminal", "interface range fa0/1-2,fa0/5",
                                                "switchport mode trunk", "no shutdown", "exit", "exit"}) +
      section("S2 - CONFIGURE TRUNK PORTS...", {"enable", "configure terminal", "interface range fa0/1-2,fa0/18",
                                                "switchport mode trunk", "no shutdown", "exit", "exit"}) +
      section(kRouterTitle, labRouterLines());
  EXPECT_EQ(routerOnAStick(lab), expected);
  // A second run over the same lab must produce the identical text.
  EXPECT_EQ(routerOnAStick(lab), expected);
}

TEST(RouterOnAStick, OnlySwitchesGetAccessAndTrunkSections) {
  NetworkLab lab = builtInNetworkLab();
  // R1 gets access ports, access VLANs and trunk ports and is the only listed device, but its type
  // is router, so only the router section appears.
  lab.stickAccessPorts["R1"] = {{"gi0/0/", {0}}};
  lab.stickAccessVlans["R1"] = {{"gi0/0/0", 2}};
  lab.stickTrunkPorts["R1"] = {{"gi0/0/", {1}}};
  lab.ciscoTaskDevices["routerOnAStick"] = {"R1"};
  EXPECT_EQ(routerOnAStick(lab), section(kRouterTitle, labRouterLines()));
}

TEST(RouterOnAStick, AccessPortsMatchTheirNamesExactly) {
  NetworkLab lab = builtInNetworkLab();
  lab.ciscoTaskDevices["routerOnAStick"] = {"S1"};
  lab.stickSettings["routerWithSubInterfaces"] = "";
  lab.stickTrunkPorts.erase("S1");
  // With the router name and trunk ports removed, only the access section could appear, and an
  // access VLAN keyed "Fa0/6" does not match port fa0/6, so the output is empty.
  lab.stickAccessVlans["S1"] = {{"Fa0/6", 10}};
  EXPECT_EQ(routerOnAStick(lab), "");

  lab.stickAccessPorts["S1"] = {{"fa0/", {6, 7}}};
  // Two matching ports give two full frames, in port order.
  lab.stickAccessVlans["S1"] = {{"fa0/6", 2}, {"fa0/7", 3}};
  const std::string out = routerOnAStick(lab);
  EXPECT_EQ(out, section("S1 - CONFIGURE ACCESS PORTS...",
                         {"enable", "configure terminal", "interface fa0/6", "switchport mode access",
                          "switchport access vlan 2", "no shutdown", "exit", "exit", "enable", "configure terminal",
                          "interface fa0/7", "switchport mode access", "switchport access vlan 3", "no shutdown",
                          "exit", "exit"}));
}

TEST(RouterOnAStick, TrunkPortsBeyondTheCountAreDropped) {
  NetworkLab lab = builtInNetworkLab();
  lab.ciscoTaskDevices["routerOnAStick"] = {"S1"};
  lab.stickSettings.erase("routerSubInterfacesPort");
  lab.stickAccessPorts.erase("S1");
  // et0/ has no ports, fa0/ 25 and 30 are at or past its count of 25, and of gi0/0/ only port 1 is
  // below its count of 2.
  lab.stickTrunkPorts["S1"] = {{"et0/", {}}, {"fa0/", {25, 30}}, {"gi0/0/", {1, 2}}};
  EXPECT_EQ(routerOnAStick(lab), section("S1 - CONFIGURE TRUNK PORTS...",
                                         {"enable", "configure terminal", "interface range gi0/0/1",
                                          "switchport mode trunk", "no shutdown", "exit", "exit"}));
  lab.stickTrunkPorts["S1"] = {{"fa0/", {25}}, {"zz0/", {1}}};  // no count for zz0/
  // Nothing survives, so the empty trunk body adds no section.
  EXPECT_EQ(routerOnAStick(lab), "");
}

TEST(RouterOnAStick, RouterSectionVariants) {
  NetworkLab lab = builtInNetworkLab();
  lab.ciscoTaskDevices["routerOnAStick"] = {"R1"};
  lab.stickSubInterfaces[3]["ipv6Address"] = "";  // the link-local line stays
  lab.stickSubInterfaces.erase(4);                // addresses read as empty
  lab.labVlans[2]["native"] = "";                 // neither routed nor native
  lab.labVlans[7] = {{"name", "Seven"}, {"native", "false"}, {"parkingLot", "false"}};
  lab.stickSubInterfaces[7] = {{"subInterface", "70"}, {"description", "Seven"}, {"ipAddress", "10.0.0.1"},
                               {"ipAddressMask", "255.0.0.0"}, {"ipv6Address", "2001:db8::1/64"}};
  // VLAN 3 loses only its global IPv6 line. VLAN 4 without settings keeps every line with empty
  // values, and VLAN 2 with an empty native flag is skipped. VLAN 7 takes its sub-interface number
  // 70 from the settings, while its tag stays 7.
  IosLines expected = {"enable", "configure terminal",
                       "!Vlan 3:...", "interface gi0/0/1.3", "description Trikes", "encapsulation dot1Q 3",
                       "ip address 10.19.8.65 255.255.255.224", "ipv6 address fe80::1 link-local", "exit",
                       "!Vlan 4:...", "interface gi0/0/1.", "description ", "encapsulation dot1Q 4", "ip address  ",
                       "ipv6 address fe80::1 link-local", "exit",
                       "!Vlan 6:...", "interface gi0/0/1.6", "description Native", "encapsulation dot1Q 6 native",
                       "!Vlan 7:...", "interface gi0/0/1.70", "description Seven", "encapsulation dot1Q 7",
                       "ip address 10.0.0.1 255.0.0.0", "ipv6 address 2001:db8::1/64",
                       "ipv6 address fe80::1 link-local", "exit"};
  expected.insert(expected.end(), kRouterTail.begin(), kRouterTail.end());
  EXPECT_EQ(routerOnAStick(lab), section(kRouterTitle, expected));

  lab.labDevices["R1"]["ipv6AddressLinkLocal"] = "";
  // Without a link-local address on R1, no block carries a link-local line.
  EXPECT_EQ(routerOnAStick(lab).find("link-local"), std::string::npos);
}

TEST(RouterOnAStick, RouterNameAndPortAreBothNeeded) {
  for (const char* key : {"routerWithSubInterfaces", "routerSubInterfacesPort"}) {
    NetworkLab lab = builtInNetworkLab();
    lab.ciscoTaskDevices["routerOnAStick"] = {"R1"};
    lab.stickSettings[key] = "";
    // Either empty setting drops the router section, and R1, the only listed device, is not a
    // switch, so nothing is written.
    EXPECT_EQ(routerOnAStick(lab), "") << key;
  }
}

}  // namespace
}  // namespace qm
