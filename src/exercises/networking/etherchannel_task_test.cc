/*
 * Tests for genConfigureEtherchannels and parsePortNumbers. Helper functions build the expected
 * pieces: both headings, a static-trunk block for a device whose ports share one prefix, and a
 * channel block that uses the built-in lab's native VLAN 6. The hints are taken as the last 22
 * lines of the built-in lab's own output. Each test swaps in its own etherChannelGroups to check
 * ordering by name, the mode of each protocol, which group name wins, devices with two prefixes,
 * unknown protocols and how port names are parsed.
 */
#include "exercises/networking/etherchannel_task.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

const IosLines kStaticHeader = {"", "!CONFIGURAR PORTAS COMO ESTATICAS...", ""};
const IosLines kChannelHeader = {"!CRIAR OS ETHERCHANNELS...", ""};

// The hints come from the generator itself, so comparisons against them check only their position
// and count. Their text is checked by HintsKeepTheirTabsAndAccents.
IosLines hints() {
  const IosLines all = genConfigureEtherchannels(builtInNetworkLab());
  return IosLines(all.end() - 22, all.end());
}

IosLines concat(std::initializer_list<IosLines> parts) {
  IosLines lines;
  for (const IosLines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// Fits only a device with a single prefix, because "enable" and "configure terminal" appear just
// once per device.
IosLines staticTrunk(const std::string& device, const std::string& range) {
  return {"!" + device + ":", "enable", "configure terminal", "interface range " + range, "switchport mode trunk",
          "switchport nonegotiate", "exit", ""};
}

// The native line is fixed at VLAN 6, matching the built-in lab's native VLAN.
IosLines channel(const std::string& device, const std::string& group, const std::string& protocol,
                 const std::string& mode, const std::string& range) {
  return {"!Group Channel " + group + " -> Protocolo " + protocol + "...",
          "",
          "!" + device + " " + protocol + ":...",
          "interface range " + range,
          "shutdown",
          "channel-group " + group + " mode " + mode,
          "no shutdown",
          "exit",
          "interface port-channel " + group,
          "switchport trunk native vlan 6",
          "switchport mode trunk",
          "exit",
          ""};
}

TEST(EtherChannels, LaboratoryLines) {
  // The built-in lab puts S1 and S2 in LACP group 1 on Fa0/1-2, so both are active.
  const IosLines expected = concat({kStaticHeader, staticTrunk("S1", "Fa0/1-2"), staticTrunk("S2", "Fa0/1-2"),
                                    kChannelHeader, channel("S1", "1", "LACP", "active", "Fa0/1-2"),
                                    channel("S2", "1", "LACP", "active", "Fa0/1-2"),
                                    {"!S1:...", "exit", "", "!S2:...", "exit", ""}, hints()});
  const IosLines lines = genConfigureEtherchannels(builtInNetworkLab());
  EXPECT_EQ(lines, expected);
  // 3 + 8 + 8 + 2 + 13 + 13 + 6 + 22 = 75.
  EXPECT_EQ(lines.size(), 75u);
}

TEST(EtherChannels, HintsKeepTheirTabsAndAccents) {
  const IosLines h = hints();
  EXPECT_EQ(h.front(), "!Nao esquecer de verificar as configuracoes...");
  EXPECT_EQ(h[7], "!Interf.\tRole\tSts\tCost\tPrio.Nbr\tType");
  EXPECT_EQ(h[13], "!Podemos fazê-lo também definindo a prioridade como 24576:...");
  EXPECT_EQ(h[20], "!\t\tneste caso Gigabit) já se encontram no forwarding state...");
  EXPECT_EQ(h.back(), "");
}

TEST(EtherChannels, NoGroupsLeaveTheHeadingsAndHints) {
  NetworkLab lab = builtInNetworkLab();
  lab.etherChannelGroups.clear();
  // Without groups, only the two headings and the hints remain.
  EXPECT_EQ(genConfigureEtherchannels(lab), concat({kStaticHeader, kChannelHeader, hints()}));
}

TEST(EtherChannels, TwoPrefixesOnOneDevice) {
  NetworkLab lab = builtInNetworkLab();
  lab.etherChannelGroups = {{"1", {"PAgP", {{"S1", {"Gi0/1", "Fa0/3", "Gi0/2"}}}}}};
  lab.labVlans[6]["native"] = "false";  // no native VLAN: no native line
  // "Fa0/" sorts before "Gi0/", so Fa0/3 is written first, while Gi0/1 and Gi0/2 merge into one
  // range. S1 gets "enable" once, but the port-channel block repeats for each prefix.
  const IosLines expected = concat(
      {kStaticHeader,
       {"!S1:", "enable", "configure terminal", "interface range Fa0/3", "switchport mode trunk",
        "switchport nonegotiate", "exit", "", "!S1:", "interface range Gi0/1-2", "switchport mode trunk",
        "switchport nonegotiate", "exit", ""},
       kChannelHeader,
       {"!Group Channel 1 -> Protocolo PAgP...", "", "!S1 PAgP:...", "interface range Fa0/3", "shutdown",
        "channel-group 1 mode desirable", "no shutdown", "exit", "interface port-channel 1", "switchport mode trunk",
        "exit", "!S1 PAgP:...", "interface range Gi0/1-2", "shutdown", "channel-group 1 mode desirable",
        "no shutdown", "exit", "interface port-channel 1", "switchport mode trunk", "exit", ""},
       {"!S1:...", "exit", ""},
       hints()});
  EXPECT_EQ(genConfigureEtherchannels(lab), expected);
}

TEST(EtherChannels, TwoGroupsOfOneProtocolShareTheLastGroupNumber) {
  NetworkLab lab = builtInNetworkLab();
  // "2" sorts after "10" as text.
  lab.etherChannelGroups = {{"10", {"LACP", {{"S1", {"Fa0/1"}}}}}, {"2", {"LACP", {{"S1", {"Fa0/4"}}}}}};
  const IosLines expected =
      concat({kStaticHeader, staticTrunk("S1", "Fa0/1,Fa0/4"), kChannelHeader,
              channel("S1", "2", "LACP", "active", "Fa0/1,Fa0/4"), {"!S1:...", "exit", ""}, hints()});
  EXPECT_EQ(genConfigureEtherchannels(lab), expected);
}

TEST(EtherChannels, ProtocolsInByteOrderWithTheirModes) {
  NetworkLab lab = builtInNetworkLab();
  // Byte order puts "LACP" before "Negotiated LACP" before "PAgP", whatever the group numbers are.
  lab.etherChannelGroups = {{"1", {"PAgP", {{"S1", {"Fa0/1"}}}}},
                            {"2", {"Negotiated LACP", {{"S1", {"Fa0/2"}}, {"S2", {"Fa0/2"}}}}},
                            {"3", {"LACP", {{"S1", {"Fa0/3"}}}}}};
  const IosLines lines = genConfigureEtherchannels(lab);
  std::vector<std::string> comments;
  // Keeps only the group headings, device comments and channel-group lines, so the modes can be
  // read in order.
  for (const std::string& line : lines)
    if (line.starts_with("!Group Channel") || line.starts_with("!S1 ") || line.starts_with("!S2 ") ||
        line.starts_with("channel-group"))
      comments.push_back(line);
  EXPECT_EQ(comments, (std::vector<std::string>{"!Group Channel 3 -> Protocolo LACP...",
                                                "!S1 LACP:...",
                                                "channel-group 3 mode active",
                                                "!Group Channel 2 -> Protocolo Negotiated LACP...",
                                                "!S1 Negotiated LACP (EtherChannel Redundante):...",
                                                "channel-group 2 mode passive",
                                                "!Group Channel 2 -> Protocolo Negotiated LACP...",
                                                "!S2 Negotiated LACP (EtherChannel Redundante):...",
                                                "channel-group 2 mode active",
                                                "!Group Channel 1 -> Protocolo PAgP...",
                                                "!S1 PAgP:...",
                                                "channel-group 1 mode desirable"}));
}

TEST(EtherChannels, UnknownProtocolGetsCommentsAndABareRange) {
  NetworkLab lab = builtInNetworkLab();
  lab.etherChannelGroups = {{"4", {"lacp", {{"S1", {"Fa0/1", "Fa0/40"}}, {"S2", {"Fa0/40"}}}}}};
  // Lower-case "lacp" is unknown: its ranges have no commands and there are no port-channel
  // blocks. Fa0/40 leaves no range line in either pass, so S2's blocks are left with their
  // comments only.
  const IosLines expected = concat(
      {kStaticHeader, staticTrunk("S1", "Fa0/1"), {"!S2:", "enable", "configure terminal", ""}, kChannelHeader,
       {"!Group Channel 4 -> Protocolo lacp...", "", "!S1 lacp:...", "interface range Fa0/1", "exit", "",
        "!Group Channel 4 -> Protocolo lacp...", "", "!S2 lacp:...", ""},
       {"!S1:...", "exit", "", "!S2:...", "exit", ""},
       hints()});
  EXPECT_EQ(genConfigureEtherchannels(lab), expected);
}

TEST(ParsePortNumbers, SplitsAtTheLastSlash) {
  struct Case {
    std::vector<std::string> names;
    PortsByPrefix expected;
  };
  const Case cases[] = {
      {{"Gi1/0/24"}, {{"Gi1/0/", {24}}}},
      {{"Fa0", ""}, {}},
      {{"Fa0/1", "Fa0/1"}, {{"Fa0/", {1, 1}}}},
      {{"Fa0/2", "Fa0/1"}, {{"Fa0/", {2, 1}}}},
      {{"Fa0/1x"}, {{"Fa0/", {1}}}},
      {{"Fa0/ 7", "Fa0/+8", "Fa0/-1"}, {{"Fa0/", {7, 8, -1}}}},
      {{"Fa0/x", "Fa0/", "Fa0/-", "Fa0/ "}, {}},                          // no number: skipped
      {{"Fa0/99999999999", "Fa0/2147483648", "Fa0/2147483647"}, {{"Fa0/", {2147483647}}}},
      {{"Fa0/-2147483648", "Fa0/-2147483649"}, {{"Fa0/", {-2147483648}}}},
      {{"/3", "a/b/"}, {{"/", {3}}}},
  };
  for (const Case& c : cases) {
    PortsByPrefix ports;
    parsePortNumbers(ports, c.names);
    EXPECT_EQ(ports, c.expected) << ::testing::PrintToString(c.names);
  }
  // Parsing into a map that already has entries appends after them instead of replacing them.
  PortsByPrefix ports = {{"Fa0/", {9}}};
  parsePortNumbers(ports, {"Fa0/3"});
  EXPECT_EQ(ports, (PortsByPrefix{{"Fa0/", {9, 3}}}));
}

}  // namespace
}  // namespace qm
