/*
 * Tests for the DHCP task. The fixture clears the process-wide call counter before and after every
 * test, so the first genDhcpServer call inside each test is the one that carries the notes,
 * whatever order the tests run in. The tests check the number of notes and several notes picked by
 * index, how sections are framed, that an empty device list costs no call, and that a pool key
 * which is present but empty still writes its line.
 */
#include "exercises/networking/dhcp_task.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

class DhcpTask : public ::testing::Test {
 protected:
  // Both SetUp and TearDown reset the counter, so a failing test cannot leave it spent for the
  // next one.
  void SetUp() override { resetDhcpServerCalls(); }
  void TearDown() override { resetDhcpServerCalls(); }
  NetworkLab lab = builtInNetworkLab();
};

// R1's lines in the built-in lab without notes: two exclusion entries and one pool with all four
// options.
const IosLines kR1Lines = {"!R1 - CONFIGURE DHCP...",
                           "enable",
                           "configure terminal",
                           "!Exclude IP addresses...",
                           "ip dhcp excluded-address 192.168.11.1 192.168.11.9",
                           "ip dhcp excluded-address 192.168.11.254",
                           "!Create DHCP pool...",
                           "ip dhcp pool R1-LAN",
                           "!Configure the network address...",
                           "network 192.168.10.0 255.255.255.0",
                           "!Configure the default gateway address...",
                           "default-router 192.168.10.1",
                           "!Configure the DNS server address...",
                           "dns-server 192.168.20.254",
                           "!Configure the Domain Name...",
                           std::string("domain-name ") + kLabDomainName,
                           "exit"};

TEST_F(DhcpTask, NotesFollowTheFirstCallOnlyAsComments) {
  const IosLines s1 = genDhcpServer(lab, "S1");
  // S1 has no exclusions or pools, so 67 is the 3 header lines plus all 64 notes.
  ASSERT_EQ(s1.size(), 67u);
  EXPECT_EQ(IosLines(s1.begin(), s1.begin() + 3), (IosLines{"!S1 - CONFIGURE DHCP...", "enable", "configure terminal"}));
  const IosLines notes(s1.begin() + 3, s1.end());
  // Every note gets the "!" prefix. The empty note therefore becomes a bare "!", as the next check
  // shows.
  for (const std::string& note : notes) EXPECT_TRUE(note.starts_with("!")) << note;
  EXPECT_EQ(notes[0], "!");
  EXPECT_EQ(notes[6], "!onf t");  // kept as written, letter missing
  EXPECT_EQ(notes[46], "!R1(config)# ");
  // Only the length and both ends of this long note are compared: its 474 characters plus the
  // prefix.
  EXPECT_EQ(notes[47].size(), 1u + 474u);
  EXPECT_TRUE(notes[47].starts_with("!The DHCPv4 service is enabled by default."));
  EXPECT_TRUE(notes[47].ends_with("network."));
  EXPECT_EQ(notes[59], "!       Define the NetBIOS WINS server.\t");
  EXPECT_EQ(notes[61].size(), 1u + 126u);
  EXPECT_TRUE(notes[61].starts_with("!       Note:"));
  // These are the UTF-8 bytes of the ellipsis. The literal is split so that the "a" of "address8"
  // is not read as one more hex digit of the escape.
  EXPECT_EQ(notes[62], "!   netbios-name-server address [ address2\xE2\x80\xA6" "address8]");
  EXPECT_EQ(notes[63], "!/");
  EXPECT_EQ(dhcpServerCalls(), 1);

  EXPECT_EQ(genDhcpServer(lab, "S2"), (IosLines{"!S2 - CONFIGURE DHCP...", "enable", "configure terminal"}));
  EXPECT_EQ(genDhcpServer(lab, "R1"), kR1Lines);
  EXPECT_EQ(genDhcpServer(lab, "S1").size(), 3u);
  // Three more calls with no notes bring the count to 4.
  EXPECT_EQ(dhcpServerCalls(), 4);

  resetDhcpServerCalls();
  // After a reset, the first call reproduces S1's earlier output exactly, notes included.
  EXPECT_EQ(genDhcpServer(lab, "S1"), s1);
}

TEST_F(DhcpTask, NotesFollowWhicheverDeviceComesFirst) {
  lab.ciscoTaskDevices["configureDhcp"] = {"R1", "S1"};
  std::string out;
  genConfigureDhcp(lab, out);
  const size_t r1 = out.find("!R1 - CONFIGURE DHCP...");
  const size_t notes = out.find("!Part 2: Configure DHCP Relay");
  const size_t s1 = out.find("!S1 - CONFIGURE DHCP...");
  EXPECT_LT(r1, notes);
  EXPECT_LT(notes, s1);
  // No "!/" follows S1's heading, so the notes appeared only once.
  EXPECT_EQ(out.find("\n!/\n", s1), std::string::npos);
  // The notes start straight after R1's final "exit" and the bare "!" of the empty note. They are
  // part of R1's lines, not text placed after its section.
  EXPECT_NE(out.find("domain-name " + std::string(kLabDomainName) + "\nexit\n!\n!Caso queira"), std::string::npos);
}

TEST_F(DhcpTask, SectionsAreFramedPerDevice) {
  lab.ciscoTaskDevices["configureDhcp"] = {"S2", "R1"};
  // A device with no tables still counts as a call, which uses up the notes before the sections
  // are printed.
  genDhcpServer(lab, "S9");  // the notes are spent
  std::string out;
  genConfigureDhcp(lab, out);
  // Each section is a three-line star banner carrying "device -> title". Then come the lines, each
  // ending in a newline, and then three empty lines.
  std::string expected =
      "!****************************************!\n"
      "!******* S2 -> CONFIGURAR DHCP... *******!\n"
      "!****************************************!\n"
      "!S2 - CONFIGURE DHCP...\nenable\nconfigure terminal\n\n\n\n"
      "!****************************************!\n"
      "!******* R1 -> CONFIGURAR DHCP... *******!\n"
      "!****************************************!\n";
  for (const std::string& line : kR1Lines) expected += line + "\n";
  EXPECT_EQ(out, expected + "\n\n\n");
}

TEST_F(DhcpTask, AnEmptyDeviceListPrintsNothingAndSpendsNoCall) {
  lab.ciscoTaskDevices["configureDhcp"] = {};
  std::string out;
  // An empty list and a missing entry both print nothing.
  genConfigureDhcp(lab, out);
  lab.ciscoTaskDevices.erase("configureDhcp");
  genConfigureDhcp(lab, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(dhcpServerCalls(), 0);
}

TEST_F(DhcpTask, PresentKeysCountEvenWhenEmpty) {
  genDhcpServer(lab, "S9");
  // The list is emptied but kept, so only the heading remains.
  lab.dhcpExcludedAddresses["R1"].clear();
  LabSettings& pool = lab.dhcpPools["R1"]["R1-LAN"];
  pool["subnetMask"] = "";
  pool.erase("dnsServer");
  pool.erase("domainName");
  // A-POOL has no subnet mask, so it writes no network line, while its empty gateway still writes
  // "default-router ".
  lab.dhcpPools["R1"]["A-POOL"] = {{"networkAddress", "10.0.0.0"}, {"defaultGateway", ""}};
  EXPECT_EQ(genDhcpServer(lab, "R1"), (IosLines{"!R1 - CONFIGURE DHCP...",
                                                 "enable",
                                                 "configure terminal",
                                                 "!Exclude IP addresses...",
                                                 "!Create DHCP pool...",
                                                 "ip dhcp pool A-POOL",
                                                 "!Configure the default gateway address...",
                                                 "default-router ",
                                                 "exit",
                                                 "!Create DHCP pool...",
                                                 "ip dhcp pool R1-LAN",
                                                 "!Configure the network address...",
                                                 "network 192.168.10.0 ",
                                                 "!Configure the default gateway address...",
                                                 "default-router 192.168.10.1",
                                                 "exit"}));

  lab.dhcpPools["R1"].clear();
  lab.dhcpExcludedAddresses.erase("R1");
  EXPECT_EQ(genDhcpServer(lab, "R1"), (IosLines{"!R1 - CONFIGURE DHCP...", "enable", "configure terminal"}));
  // The generator did not add back the exclusion entry that was erased.
  EXPECT_FALSE(lab.dhcpExcludedAddresses.contains("R1"));
}

}  // namespace
}  // namespace qm
