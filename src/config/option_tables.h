// The run options that "--forceArguments" copies into a question file's
// [CONFIG] block, and the block key each one is written under.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

const std::vector<std::string>& booleanOptions();
const std::vector<std::string>& numericOptions();
const std::vector<std::string>& webUrlOptions();
/// Option -> [CONFIG] key (the option without its two dashes); 15 pairs.
const std::unordered_map<std::string, std::string>& optionConfigKeys();

}  // namespace qm
