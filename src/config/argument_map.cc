/*
 * Turns command-line words, and the text of an options file, into one ArgumentMap. parseWords
 * tokenises both, keeping a pending key that the next value fills; valueWordPositions reruns it
 * only to record which words gave a key its value. buildArgumentMap reduces the options file to
 * bare flags, renames those the command line repeats, parses them, then adds the command line's
 * entries.
 */
#include "config/argument_map.h"

#include <functional>

#include "util/text.h"

namespace qm {

namespace {

// parseArguments, telling `onValue` of every word that gives a key its value.
void parseWords(const std::vector<std::string>& words, ArgumentMap& map,
                const std::function<void(const std::string& key, size_t word)>& onValue) {
  // This is the last key read, which the next plain word or a run of digits in a dash group takes
  // as its value.
  std::string pending;
  for (size_t index = 0; index < words.size(); ++index) {
    const std::string& word = words[index];
    // Skipped words leave pending untouched, so in "--students", "", "exam.qm" the file name is
    // still the value.
    if (word.empty() || word == "-" || word == "--") continue;
    if (word.size() > 2 && word.starts_with("--")) {
      // try_emplace keeps a value the key already has, so "--students a.txt --students" still maps
      // to a.txt.
      map.try_emplace(word);
      pending = word;
      continue;
    }
    // In a dash group each letter becomes a key and the pending one, and digits become the value
    // of the key before them. "-q10o4" gives -q = 10 and -o = 4; "-12" with nothing pending fills
    // the empty key; "--startAt -5" gives 5.
    if (word.front() == '-') {
      std::string digits;
      auto flushDigits = [&] {
        if (digits.empty()) return;
        map[pending] = digits;
        if (onValue) onValue(pending, index);
        digits.clear();
      };
      for (size_t i = 1; i < word.size(); ++i) {
        const char c = word[i];
        if (isAsciiDigit(c)) {
          digits.push_back(c);
          continue;
        }
        flushDigits();
        pending = std::string("-") + c;
        map.try_emplace(pending);
      }
      // A group ending in digits has used its value; one ending in a letter leaves that letter
      // waiting, so "-abc x" gives -c = x.
      if (!digits.empty()) {
        flushDigits();
        pending.clear();
      }
      continue;
    }
    if (!pending.empty()) {
      map[pending] = word;
      if (onValue) onValue(pending, index);
      pending.clear();
    } else {
      map.try_emplace(word);
    }
  }
}

}  // namespace

void parseArguments(const std::vector<std::string>& words, ArgumentMap& map) { parseWords(words, map, nullptr); }

std::vector<size_t> valueWordPositions(const std::vector<std::string>& words, const std::string& key) {
  ArgumentMap map;
  std::vector<size_t> positions;
  parseWords(words, map, [&](const std::string& valued, size_t word) {
    // One word can value the same key twice, as "-q1q2" does for -q, but its position is recorded
    // only once.
    if (valued == key && (positions.empty() || positions.back() != word)) positions.push_back(word);
  });
  return positions;
}

namespace {

// One flag per line: tokens that start with "--" are kept (run together when a
// line holds several), a flag the command line repeats is neutralised, and
// everything else on the line is dropped.
std::vector<std::string> optionsFileWords(const std::string& optionsText, const ArgumentMap& cmd) {
  std::vector<std::string> lines;
  splitByChar(lines, optionsText, '\n');
  std::string reduced;
  for (std::string& line : lines) {
    // A CRLF file must behave like an LF one: the "\r" would otherwise make a
    // repeated flag look different from the command line's.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!reduced.empty()) reduced.push_back(' ');
    std::vector<std::string> tokens;
    splitByChar(tokens, line, ' ');
    for (const std::string& token : tokens) {
      if (!token.starts_with("--")) continue;
      // Tokens of one line are joined with no blank, so "--examMode --retryOff" becomes the single
      // flag --examMode--retryOff; each token is checked against the command line on its own.
      reduced += cmd.contains(token) ? "--ignoredArgument" : token;
    }
  }
  std::vector<std::string> words;
  std::string word;
  for (char c : reduced) {
    if (isAsciiSpace(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

BuiltArguments buildArgumentMap(const std::vector<std::string>& commandLineWords,
                                const std::string& optionsText) {
  ArgumentMap cmd;
  parseArguments(commandLineWords, cmd);
  // With no options text, the count is just the command line's words.
  if (optionsText.empty()) return {std::move(cmd), commandLineWords.size()};

  const std::vector<std::string> fileWords = optionsFileWords(optionsText, cmd);
  BuiltArguments built;
  parseArguments(fileWords, built.map);
  // A flag both sides give was already renamed in the file's words, so the command line's key and
  // value are the ones kept.
  for (auto& [key, value] : cmd) built.map.try_emplace(key, value);
  built.count = commandLineWords.size() + fileWords.size();
  return built;
}

bool isOptionOn(const ArgumentMap& args, const std::string& key) {
  auto it = args.find(key);
  // toLower turns off "FALSE" and "False" as well; any other value, "no" included, counts as on.
  return it != args.end() && it->second != "0" && toLower(it->second) != "false";
}

const std::string& optionValue(const ArgumentMap& args, const std::string& key) {
  // A static empty string lets a miss return a reference that outlives the call, without inserting
  // a key.
  static const std::string kEmpty;
  auto it = args.find(key);
  return it == args.end() ? kEmpty : it->second;
}

}  // namespace qm
