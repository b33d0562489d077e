// The "--cisco" command: the model IOS configuration script of the whole
// laboratory, task by task and device by device.
#pragma once

#include <string>

#include "exercises/networking/network_lab.h"

namespace qm {

/// The script of every task of lab.ciscoTasks, in that order. Advances the
/// DHCP call counter (dhcp_task.h), so the notes appear in the first script of
/// a process only.
std::string buildCiscoIosScripts(const NetworkLab& lab);

/// Writes the script of the built-in laboratory to standard output in one
/// piece, with nothing after it.
void printCiscoIosScripts();

}  // namespace qm
