/*
 * parseCommandLine hands the argument words to a WordReader, which walks them once with a cursor
 * and sorts each word into an operand, a long option or a cluster of one-letter options. It
 * records them into the CommandLine inside its CommandLineParse. The first usage error stops the
 * walk, and it is the only line kept. For each option name, CommandLine keeps the values given and
 * the place each was typed, in two vectors that grow together; its getters read the last value or
 * all of them. An unknown option word yields an error line that names the nearest known option
 * when one is found.
 */
#include "config/command_line.h"

#include <cassert>

#include "config/option_tables.h"
#include "util/control_characters.h"
#include "util/nearest_name.h"
#include "util/text.h"

namespace qm {

namespace {

// A shared empty list, so that values() can return a reference for an option that was not given.
const std::vector<std::string>& noValues() {
  static const std::vector<std::string> none;
  return none;
}

// The word is compared after toLower, so "TRUE" and "False" count as switch values, as do "0" and
// "1".
bool isSwitchValue(std::string_view word) {
  const std::string lower = toLower(word);
  return lower == "0" || lower == "1" || lower == "true" || lower == "false";
}

// Reads the words one at a time; the first usage error stops it.
class WordReader {
 public:
  explicit WordReader(const std::vector<std::string>& words) : words_(words) {}

  CommandLineParse read() {
    bool optionsEnded = false;
    // Checking the error ends the walk right after the first fail, so the words after it are
    // neither read nor recorded.
    while (at_ < words_.size() && parse_.error.empty()) {
      const std::string& word = words_[at_++];
      // Words shorter than two characters, such as "-" or "", are operands, and so is every word
      // once "--" has been seen.
      if (optionsEnded || word.size() < 2 || word[0] != '-') {
        parse_.commandLine.addOperand(word);
      } else if (word == "--") {
        optionsEnded = true;
      } else if (word[1] == '-') {
        readLongOption(word);
      } else {
        readShortOptions(word);
      }
    }
    // parse_ is moved out, so a reader gives its result only once; parseCommandLine builds a fresh
    // reader for each call.
    return std::move(parse_);
  }

 private:
  // Only the first line is kept; later calls change nothing.
  void fail(std::string line) {
    if (parse_.error.empty()) parse_.error = std::move(line);
  }

  // The next word as the value of the option just read, when there is one.
  bool takeNextWord(std::string& value, ValuePlace& place) {
    // On success the value's place is the whole next word, at offset 0, and at_ moves past that
    // word so the main loop does not read it again.
    if (at_ >= words_.size()) return false;
    place = {at_, 0};
    value = words_[at_++];
    return true;
  }

  void readLongOption(const std::string& word) {
    const size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const KnownOption* option = findKnownOption(name);
    if (!option) return fail(unknownOptionLine(name));
    // read has already moved at_ past this word, hence the minus one.
    const size_t index = at_ - 1;
    std::string value;
    // With no value typed, the place points just past the end of this word; it is replaced when a
    // value is taken from the next word.
    ValuePlace place{index, word.size()};
    const bool attached = equals != std::string::npos;
    if (attached) {
      value = word.substr(equals + 1);
      // The value starts just after the '='; for "--password=late" that is offset 11.
      place.offset = equals + 1;
    }
    switch (option->kind) {
      case OptionKind::kFlag:
        if (attached) return fail("option " + name + " takes no value");
        break;
      case OptionKind::kSwitch:
        if (attached && !isSwitchValue(value))
          return fail("option " + name + " takes no value but 0, 1, true or false, not \"" +
                      escapeControlCharacters(value) + "\"");
        // Only 0, 1, true or false is taken from the next word, so "--examMode exam.txt" leaves
        // exam.txt as an operand.
        if (!attached && at_ < words_.size() && isSwitchValue(words_[at_])) takeNextWord(value, place);
        break;
      case OptionKind::kValue:
        // The next word is taken whatever it begins with, so "--password --examMode" gives the
        // value "--examMode".
        if (!attached && !takeNextWord(value, place)) return fail("option " + name + " needs a value");
        if (value.empty()) return fail("option " + name + " needs a value, not an empty one");
        break;
      case OptionKind::kOptionalValue:
        // A next word that begins with "-" is left to be read as an option; an empty next word is
        // taken and gives an empty value.
        if (!attached && at_ < words_.size() && !words_[at_].starts_with("-")) takeNextWord(value, place);
        break;
      case OptionKind::kOptionalNumber:
        // The next word is taken only when isNumber accepts it.
        if (!attached && at_ < words_.size() && isNumber(words_[at_])) takeNextWord(value, place);
        break;
    }
    // Every kind is recorded; a flag or a bare switch is recorded with an empty value.
    parse_.commandLine.add(name, std::move(value), place);
  }

  // "-q10o4": each letter an option, the digits after it its value; a letter
  // that ends the word takes the next word as its value.
  void readShortOptions(const std::string& word) {
    // For "-q10o4", q takes "10" at offset 2 and o takes "4" at offset 5, both under the same word
    // index.
    const size_t index = at_ - 1;
    size_t i = 1;
    while (i < word.size()) {
      const std::string name = std::string("-") + word[i];
      const KnownOption* option = findKnownOption(name);
      if (!option) {
        // "-password" is one word, not the options -p, -a, -s...
        return fail(unknownOptionLine(i == 1 ? word : name));
      }
      ++i;
      size_t digits = i;
      while (digits < word.size() && isAsciiDigit(word[digits])) ++digits;
      std::string value;
      ValuePlace place{index, i};
      if (digits > i) {
        value = word.substr(i, digits - i);
        i = digits;
      } else if (i < word.size() || !takeNextWord(value, place)) {
        return fail("option " + name + " needs a value");
      }
      // This is reached only when the next word was taken and is empty, as with "-q" followed by
      // "".
      if (value.empty()) return fail("option " + name + " needs a value, not an empty one");
      parse_.commandLine.add(name, std::move(value), place);
    }
  }

  // The words are held by reference, so they must outlive the reader, as they do within
  // parseCommandLine.
  const std::vector<std::string>& words_;
  size_t at_ = 0;
  CommandLineParse parse_;
};

std::vector<std::string> knownOptionNames() {
  std::vector<std::string> names;
  for (const KnownOption& option : knownOptions()) names.emplace_back(option.name);
  return names;
}

}  // namespace

bool CommandLine::has(std::string_view option) const {
  assert(findKnownOption(option) != nullptr);
  return options_.find(option) != options_.end();
}

// A switch given bare has an empty value, which counts as on. Asserting that the option is a known
// switch catches misspelled names in debug builds.
bool CommandLine::isOn(std::string_view option) const {
  assert(findKnownOption(option) != nullptr && findKnownOption(option)->kind == OptionKind::kSwitch);
  if (!has(option)) return false;
  const std::string& given = value(option);
  return given != "0" && toLower(given) != "false";
}

// Later values win: "--password p --password q" reads as "q".
const std::string& CommandLine::value(std::string_view option) const {
  static const std::string kNone;
  const std::vector<std::string>& given = values(option);
  return given.empty() ? kNone : given.back();
}

const std::vector<std::string>& CommandLine::values(std::string_view option) const {
  assert(findKnownOption(option) != nullptr);
  auto it = options_.find(option);
  return it == options_.end() ? noValues() : it->second.values;
}

// Unlike the other getters, this one does not assert that the name is known.
const std::vector<ValuePlace>& CommandLine::valuePlaces(std::string_view option) const {
  static const std::vector<ValuePlace> kNone;
  auto it = options_.find(option);
  return it == options_.end() ? kNone : it->second.places;
}

// Names come in the map's byte order, so long options ("--...") come before one-letter ones, and
// "-o" comes before "-q".
std::vector<std::string> CommandLine::optionNames() const {
  std::vector<std::string> names;
  for (const auto& entry : options_) names.push_back(entry.first);
  return names;
}

void CommandLine::add(std::string_view option, std::string value, ValuePlace place) {
  assert(findKnownOption(option) != nullptr);
  // operator[] creates the entry on first use; values and places are pushed together so that their
  // indices match.
  Given& given = options_[std::string(option)];
  given.values.push_back(std::move(value));
  given.places.push_back(place);
}

CommandLineParse parseCommandLine(const std::vector<std::string>& words) { return WordReader(words).read(); }

std::string nearestKnownOption(std::string_view word) {
  // The list is built once, on the first call, from the option tables.
  static const std::vector<std::string> names = knownOptionNames();
  return nearestName(word, names);
}

std::string unknownOptionLine(std::string_view word) {
  // Control characters in the word are escaped so that the error line prints them as text;
  // "--bad\x1b[2J" appears as "--bad\033[2J".
  std::string line = "unknown option " + escapeControlCharacters(std::string(word));
  const std::string nearest = nearestKnownOption(word);
  if (!nearest.empty()) line += "; did you mean " + nearest + "?";
  return line;
}

}  // namespace qm
