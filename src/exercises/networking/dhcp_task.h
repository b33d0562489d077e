// The DHCP server task: excluded addresses and address pools per device, and,
// once per process, a block of notes on DHCP relay, DHCP clients and the
// DHCPv4 service. The notes follow the first device the task handles; a
// process-wide call counter remembers that they were written (main thread
// only; tests reset it).
#pragma once

#include <string>

#include "exercises/networking/ios_lines.h"
#include "exercises/networking/network_lab.h"

namespace qm {

/// Appends one framed section per device of the task to `out`.
void genConfigureDhcp(const NetworkLab& lab, std::string& out);

/// The device's DHCP server lines; the first call of the process also appends
/// the notes, as "!" comment lines.
IosLines genDhcpServer(const NetworkLab& lab, const std::string& device);

/// How often genDhcpServer has run since start-up or the last reset.
int dhcpServerCalls();
/// Starts the count again, so the next call writes the notes once more.
void resetDhcpServerCalls();

}  // namespace qm
