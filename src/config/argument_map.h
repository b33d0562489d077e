// The command line, merged with the options file, as one map.
//
// Keys are options as typed ("--examMode", "-q") or any other word (usually a
// file name); values are the options' values or empty text. Only keys are ever
// taken as file names.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

using ArgumentMap = std::unordered_map<std::string, std::string>;

/// Reads `words` in order into `map`, which may already hold entries:
/// "--name" becomes a key that takes the next plain word as its value; "-abc"
/// gives one key per character with digits as the pending key's value
/// ("-q10o4"); any other word is a key of its own; "", "-" and "--" are skipped.
void parseArguments(const std::vector<std::string>& words, ArgumentMap& map);

/// The positions in `words` of every word that parseArguments takes as (part
/// of) a value of `key`, a later one replacing an earlier one or not, in order.
std::vector<size_t> valueWordPositions(const std::vector<std::string>& words, const std::string& key);

struct BuiltArguments {
  ArgumentMap map;
  /// Command-line words plus the words the options file contributed; the
  /// program only asks whether it is zero.
  size_t count = 0;
};

/// Merges the command line (which wins) with the text of the options file,
/// which is reduced to one flag per line, values dropped; a flag that the
/// command line also gives becomes "--ignoredArgument".
BuiltArguments buildArgumentMap(const std::vector<std::string>& commandLineWords,
                                const std::string& optionsText);

/// True when `key` is present and its value is neither "0" nor, ignoring case,
/// "false".
bool isOptionOn(const ArgumentMap& args, const std::string& key);

/// The value of `key`, or empty text when it is absent (never inserts).
const std::string& optionValue(const ArgumentMap& args, const std::string& key);

}  // namespace qm
