/*
 * Reads whether a block's "--terminal" entry is exactly "1"; a missing key counts as no.
 */
#include "session/config_entries.h"

namespace qm {

bool terminalEntryIsOne(const std::unordered_map<std::string, std::string>& config) {
  const auto it = config.find("--terminal");
  return it != config.end() && it->second == "1";
}

}  // namespace qm
