// The entry of a file's [CONFIG] block that changes what the session shows:
// the "--terminal" entry that only a block naming that key with its dashes
// can supply.
#pragma once

#include <string>
#include <unordered_map>

namespace qm {

/// The "--terminal" entry of the block's `config` is exactly "1".
bool terminalEntryIsOne(const std::unordered_map<std::string, std::string>& config);

}  // namespace qm
