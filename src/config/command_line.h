// The command line, read once at the program's entry into typed values: the
// options given, each of the kind the option tables give it (option_tables.h),
// and the operands (file names). The layers below receive it read-only.
//
// The words are read as GNU tools read theirs: "--name=value" or "--name
// value" for an option that needs a value (which may begin with "-"), a
// switch never takes the next word unless that is 0, 1, true or false, the
// one-letter options take numbers ("-q 10", "-q10", "-q10o4"), "--" ends the
// options, and option order is free. A word that is no option of the program,
// an option without the value it needs or with an empty one, and a value
// given to an option that takes none make the whole command line a usage
// error, told in one line.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// Where a value was typed: the index of its word and where in that word it
/// begins (past "--password="); no word for a value that was not typed.
struct ValuePlace {
  static constexpr size_t kNoWord = static_cast<size_t>(-1);
  size_t word = kNoWord;
  size_t offset = 0;
};

class CommandLine {
 public:
  /// Whether `option` (a known option, as typed: "--examMode") was given.
  bool has(std::string_view option) const;
  /// A switch that was given and whose value is neither "0" nor, in any case,
  /// "false".
  bool isOn(std::string_view option) const;
  /// The value last given to `option`; empty when it was given none or was
  /// not given.
  const std::string& value(std::string_view option) const;
  /// Every value given to `option`, in the order given.
  const std::vector<std::string>& values(std::string_view option) const;
  /// Where the values of `option` were typed (none for the options file's).
  const std::vector<ValuePlace>& valuePlaces(std::string_view option) const;
  /// The words that are no option nor an option's value, in order.
  const std::vector<std::string>& operands() const { return operands_; }
  /// No option and no operand.
  bool empty() const { return options_.empty() && operands_.empty(); }
  /// The options given, by name.
  std::vector<std::string> optionNames() const;

  /// Records `option` (a known one) as given with `value`.
  void add(std::string_view option, std::string value, ValuePlace place = {});
  void addOperand(std::string operand) { operands_.push_back(std::move(operand)); }

 private:
  struct Given {
    std::vector<std::string> values;
    std::vector<ValuePlace> places;
  };
  std::map<std::string, Given, std::less<>> options_;
  std::vector<std::string> operands_;
};

struct CommandLineParse {
  CommandLine commandLine;
  /// The one line that says why the words are a usage error; empty when they
  /// are not.
  std::string error;
};

/// Reads `words` (the program's arguments after its name).
CommandLineParse parseCommandLine(const std::vector<std::string>& words);

/// The known option nearest to `word` when it is near enough to be a typing
/// slip of it ("--pasword" -> "--password"), else empty.
std::string nearestKnownOption(std::string_view word);

/// "unknown option X", and "; did you mean Y?" when one is near.
std::string unknownOptionLine(std::string_view word);

/// The text of `name` nearest to `word` among `names`, ignoring case, when it
/// is near enough to be a typing slip of it, else empty.
std::string nearestName(std::string_view word, const std::vector<std::string>& names);

}  // namespace qm
