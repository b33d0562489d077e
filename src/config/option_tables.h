// The program's options: every one the command line takes, with how it takes
// its value, and the run options that "--forceArguments" copies into a
// question file's [CONFIG] block with the block key each one is written under.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

/// How an option takes its value.
enum class OptionKind {
  /// Takes none ("--help", "--cisco").
  kFlag,
  /// A setting that is on when given: "--retryOff" alone, or with the value
  /// that "--retryOff=0" or a next word of 0, 1, true or false (in any case)
  /// gives it.
  kSwitch,
  /// Needs one: "--password X" (X may begin with "-") or "--password=X";
  /// "-q 10", "-q10".
  kValue,
  /// May have one: "--exportToCSV F", "--exportToCSV=F", or alone.
  kOptionalValue,
  /// May have a number: "--csvOptionsStartOn 0", "--csvOptionsStartOn=0", or
  /// alone, as the help's own example gives it; a next word that is no
  /// number is none of its.
  kOptionalNumber,
};

struct KnownOption {
  std::string_view name;  // as typed: "--examMode", "-q"
  OptionKind kind;
};

/// Every option of the program, the help text's names.
const std::vector<KnownOption>& knownOptions();
/// The option named `name` exactly, or nullptr.
const KnownOption* findKnownOption(std::string_view name);

const std::vector<std::string>& booleanOptions();
const std::vector<std::string>& numericOptions();
const std::vector<std::string>& webUrlOptions();
/// Option -> [CONFIG] key (the option without its two dashes); 15 pairs.
const std::unordered_map<std::string, std::string>& optionConfigKeys();

}  // namespace qm
