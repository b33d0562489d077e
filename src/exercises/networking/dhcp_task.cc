/*
 * Builds each device's DHCP server lines from the lab tables: the excluded address entries come
 * first, then every pool with whichever of its network, gateway, DNS and domain lines it has keys
 * for. genConfigureDhcp walks the task's device list in order and hands each device's lines to
 * formatIosSection under a "device -> title" heading. A counter at file scope is shared by every
 * call. Only the first genDhcpServer call since start-up or the last reset appends the notes, so
 * the notes follow whichever device is generated first, even one that has no tables.
 */
#include "exercises/networking/dhcp_task.h"

#include <limits>

namespace qm {

namespace {

// Counts genDhcpServer calls. Only the value 1 matters for output; the count is read through
// dhcpServerCalls and zeroed by resetDhcpServerCalls.
int callCount = 0;

// Each line becomes a "!" comment, so pasting the section runs none of it.
const std::vector<std::string> kDhcpNotes = {
    "",
    "Caso queira dhcp relay (ip helper), e o resto da configuração...",
    "Part 2: Configure DHCP Relay",
    "Step 1: Configure R1 and R3 as a DHCP relay agent.",
    "R1:...",
    "n",
    "onf t",
    "nterface g0/0",
    "p helper-address 10.1.1.2",
    "xit",
    "",
    "(repetir com R3)...",
    "",
    "R1>",
    "R1>en",
    "R1#conf t",
    "R1(config)#interface g0/0",
    "R1(config-if)#ip helper-address 10.1.1.2",
    "R1(config-if)#exit",
    "R1(config)#",
    "",
    "Step 2: Set PC1 and PC2 to receive IP addressing information from DHCP.",
    "",
    "art 3: Configure R2 as a DHCP Client",
    "tep 1: Configure the Gigabit Ethernet 0/1 interface on R2 to receive IP addressing from DHCP. And activate "
    "the interface.",
    "R2:",
    "n",
    "onf t",
    "nterface g0/1",
    "Configure the interface to acquire IPv4 addressing information from the ISP...",
    "p address dhcp",
    "o shutdown",
    "xit",
    "",
    "R2>en",
    "R2#conf t",
    "R2(config)#interface g0/1",
    "R2(config-if)#ip address dhcp",
    "R2(config-if)#no shutdown",
    "R2(config-if)#exit",
    "R2(config)#",
    "",
    "",
    "Disable the Cisco IOS DHCPv4 Server:",
    "R1(config)# no service dhcp",
    "R1(config)# service dhcp",
    "R1(config)# ",
    "The DHCPv4 service is enabled by default. To switch it off, enter the global configuration command no "
    "service dhcp; to switch the DHCPv4 server process back on, enter service dhcp, as shown above. Switching it "
    "on has no effect while no pool or other parameters are configured. Be careful: clearing the DHCP bindings, or "
    "stopping and restarting the service, may cause duplicate IP addresses to be handed out for some time, until "
    "all clients renew their leases on the network.",
    "*",
    "isplay the DHCPv4 commands configured on the router:",
    "how running-config | section dhcp",
    "",
    "isplays a list of all IPv4 address to MAC address bindings provided by the DHCPv4 service:",
    "how ip dhcp binding",
    "isplays count information regarding the number of DHCPv4 messages that have been sent and received:",
    "how ip dhcp server statistics",
    "/",
    "*",
    "   EXTRAS:",
    "       Define the NetBIOS WINS server.\t",
    "   lease {days [hours [ minutes]] | infinite}",
    "       Note: Microsoft recommends using DNS instead of WINS for Windows name resolution, because WINS is being "
    "decommissioned.",
    "   netbios-name-server address [ address2\u2026address8]",
    "/",
};

}  // namespace

void genConfigureDhcp(const NetworkLab& lab, std::string& out) {
  // The task's device list. With no list or an empty one, no section is printed and genDhcpServer
  // never runs, so the counter does not move.
  const std::string& title = lookupOrEmpty(lab.ciscoTaskTitles, "configureDhcp");
  for (const std::string& device : lookupOrEmpty(lab.ciscoTaskDevices, "configureDhcp"))
    formatIosSection(genDhcpServer(lab, device), out, device + " -> " + title, lab.iosLineSeparator, 3);
}

IosLines genDhcpServer(const NetworkLab& lab, const std::string& device) {
  IosLines lines = {"!" + device + " - CONFIGURE DHCP...", "enable", "configure terminal"};
  // find, not operator[], so generating lines never adds an entry to the lab. A present but empty
  // list still writes the "Exclude" heading.
  if (auto excluded = lab.dhcpExcludedAddresses.find(device); excluded != lab.dhcpExcludedAddresses.end()) {
    lines.push_back("!Exclude IP addresses...");
    for (const std::string& entry : excluded->second) lines.push_back("ip dhcp excluded-address " + entry);
  }
  if (auto pools = lab.dhcpPools.find(device); pools != lab.dhcpPools.end()) {
    // Pools are visited in their key order, so "A-POOL" is written before "R1-LAN".
    for (const auto& [name, pool] : pools->second) {
      // A key that is present counts, even with an empty value.
      auto has = [&](const char* key) { return pool.contains(key); };
      // The stored value, or an empty string when the key is absent. Absent keys are filtered out
      // by has() before this is reached.
      auto value = [&](const char* key) -> const std::string& { return lookupOrEmpty(pool, key); };
      lines.push_back("!Create DHCP pool...");
      lines.push_back("ip dhcp pool " + name);
      if (has("networkAddress") && has("subnetMask")) {
        lines.push_back("!Configure the network address...");
        lines.push_back("network " + value("networkAddress") + " " + value("subnetMask"));
      }
      if (has("defaultGateway")) {
        lines.push_back("!Configure the default gateway address...");
        lines.push_back("default-router " + value("defaultGateway"));
      }
      if (has("dnsServer")) {
        lines.push_back("!Configure the DNS server address...");
        lines.push_back("dns-server " + value("dnsServer"));
      }
      if (has("domainName")) {
        lines.push_back("!Configure the Domain Name...");
        lines.push_back("domain-name " + value("domainName"));
      }
      lines.push_back("exit");
    }
  }
  // The increment stops at INT_MAX instead of overflowing, so the count can never come back round
  // to 1 and write the notes a second time.
  if (callCount < std::numeric_limits<int>::max()) ++callCount;
  // Exactly one call sees the value 1, and every note is prefixed with "!" so that none of them
  // runs as a command.
  if (callCount == 1)
    for (const std::string& note : kDhcpNotes) lines.push_back(iosCommentLine(note));
  return lines;
}

int dhcpServerCalls() { return callCount; }

void resetDhcpServerCalls() { callCount = 0; }

}  // namespace qm
