/*
 * Turns lab.etherChannelGroups into a single list of lines. First it gathers, for each device, the
 * member port numbers grouped by the text before the last slash, once across all groups and once
 * per protocol. It also records, per device and protocol, the name of the last group seen. Next it
 * writes static-trunk blocks for each device and prefix, then for each protocol, device and prefix
 * it writes the member-port commands and, for the three known protocols, a port-channel trunk
 * block. It ends with one closing block per device and the fixed checking hints. All these maps
 * are ordered, so the output follows the byte order of protocol, device and prefix names.
 */
#include "exercises/networking/etherchannel_task.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "exercises/networking/port_ranges.h"
#include "util/text.h"

namespace qm {

namespace {

// Fixed lines always appended at the very end of the task, 22 in all, including empty separator
// lines. They are kept exactly as written, tabs and accents included.
const std::vector<std::string> kCheckingHints = {
    "!Nao esquecer de verificar as configuracoes...",
    "!show etherchannel",
    "!show interfaces trunk",
    "!O STP pode na mesma bloquear portas, por isso verificar em todos...",
    "!show spanning-tree active",
    "!O de baixo está mal, BLK no port-channel 2 porque o STP colocou...",
    "!\t\tportas em blocking mode...",
    "!Interf.\tRole\tSts\tCost\tPrio.Nbr\tType",
    "!Po1\t\tRoot\tFWD\t\t9\t128.27\tShr",
    "!Po2\t\tAltn\tBLK\t\t3\t128.28\tShr",
    "",
    "!Podemos restaurar estas portas ao colocar um deles como primary",
    "!\t\troot para a VLAN1, neste caso foi LACP...",
    "!Podemos fazê-lo também definindo a prioridade como 24576:...",
    "!spanning-tree vlan 1 root primary",
    "!Ou: spanning-tree vlan 1 priority 24576...",
    "",
    "!Temos também de esperar pelo STP recalcular a nova topologia...",
    "!\t\tPodemos pressionar fast-forward...",
    "!Depois usamos o show spanning-tree active para ver se as portas...",
    "!\t\tneste caso Gigabit) já se encontram no forwarding state...",
    "",
};

// Exact, case-sensitive comparison, so "lacp" is unknown.
bool isKnownProtocol(const std::string& protocol) {
  return protocol == "PAgP" || protocol == "LACP" || protocol == "Negotiated LACP";
}

// Unknown protocols get no commands, which leaves a bare interface range. Under "Negotiated LACP",
// only lab.lacpActiveDevice is active and every other device is passive.
IosLines memberPortCommands(const NetworkLab& lab, const std::string& protocol, const std::string& device,
                            const std::string& group) {
  const std::string channelGroup = "channel-group " + group;
  if (protocol == "PAgP") return {"shutdown", channelGroup + " mode desirable", "no shutdown"};
  if (protocol == "LACP") return {"shutdown", channelGroup + " mode active", "no shutdown"};
  if (protocol == "Negotiated LACP")
    return {"shutdown", channelGroup + (device == lab.lacpActiveDevice ? " mode active" : " mode passive"),
            "no shutdown"};
  return {};
}

}  // namespace

void parsePortNumbers(PortsByPrefix& ports, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) continue;
    const std::optional<int> number = parseLeadingInteger(name.substr(slash + 1));
    // The prefix keeps the slash. For example, "Gi1/0/24" files 24 under "Gi1/0/". Numbers are
    // appended, so entries already in the map are kept.
    if (number) ports[name.substr(0, slash + 1)].push_back(*number);
  }
}

IosLines genConfigureEtherchannels(const NetworkLab& lab) {
  std::map<std::string, PortsByPrefix> trunkPorts;                     // device, prefix
  std::map<std::string, std::map<std::string, PortsByPrefix>> channelPorts;  // protocol, device, prefix
  std::map<std::string, std::map<std::string, std::string>> channelGroup;    // device, protocol
  for (const auto& [group, record] : lab.etherChannelGroups) {
    for (const auto& [device, names] : record.memberPorts) {
      // The static-trunk pass merges every group on a device, so all of a device's member ports
      // become trunks, whichever group they belong to.
      parsePortNumbers(trunkPorts[device], names);
      parsePortNumbers(channelPorts[record.protocol][device], names);
      // Later groups overwrite earlier ones. With LACP groups "10" and "2" on S1, the text order
      // visits "10" first, so "2" is kept and used for all of S1's LACP ports.
      channelGroup[device][record.protocol] = group;
    }
  }

  IosLines lines = {"", "!CONFIGURAR PORTAS COMO ESTATICAS...", ""};
  for (const auto& [device, prefixes] : trunkPorts) {
    // "enable" and "configure terminal" are written once per device, before its first prefix. Each
    // prefix still gets its own device comment.
    bool first = true;
    for (const auto& [prefix, ports] : prefixes) {
      lines.push_back(iosCommentLine(device + ":"));
      if (first) lines.insert(lines.end(), {"enable", "configure terminal"});
      first = false;
      channelInterfaceRangeBlock(lines, {"switchport mode trunk", "switchport nonegotiate"}, prefix, ports);
      lines.push_back("");
    }
  }

  lines.insert(lines.end(), {"!CRIAR OS ETHERCHANNELS...", ""});
  // -1 means that no VLAN carries the flag, in which case the native VLAN line is left out below.
  const int nativeVlan = findVlanByFlag(lab, "native");
  for (const auto& [protocol, devices] : channelPorts) {
    for (const auto& [device, prefixes] : devices) {
      const std::string& group = channelGroup[device][protocol];
      lines.push_back(iosCommentLine("Group Channel " + group + " -> Protocolo " + protocol + "..."));
      lines.push_back("");
      const std::string redundant = protocol == "Negotiated LACP" ? " (EtherChannel Redundante)" : "";
      for (const auto& [prefix, ports] : prefixes) {
        lines.push_back(iosCommentLine(device + " " + protocol + redundant + ":..."));
        channelInterfaceRangeBlock(lines, memberPortCommands(lab, protocol, device, group), prefix, ports);
        // Unknown protocols stop after the range block, with no port-channel lines.
        if (!isKnownProtocol(protocol)) continue;
        // Written once per prefix, so a device whose ports have two prefixes gets the port-channel
        // block twice.
        lines.push_back("interface port-channel " + group);
        if (nativeVlan != -1) lines.push_back("switchport trunk native vlan " + std::to_string(nativeVlan));
        lines.push_back("switchport mode trunk");
        lines.push_back("exit");
      }
      lines.push_back("");
    }
  }

  // One closing "exit" block per device, in device name order.
  for (const auto& entry : trunkPorts) lines.insert(lines.end(), {iosCommentLine(entry.first + ":..."), "exit", ""});
  lines.insert(lines.end(), kCheckingHints.begin(), kCheckingHints.end());
  return lines;
}

}  // namespace qm
