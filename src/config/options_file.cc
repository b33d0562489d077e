#include "config/options_file.h"

#include <cstdio>
#include <vector>

#include "config/option_tables.h"
#include "util/control_characters.h"
#include "util/file_owner.h"
#include "util/files.h"
#include "util/text.h"
#include "util/text_encoding.h"

namespace qm {

namespace {

void say(const std::string& line, std::string& note) {
  std::fputs(line.c_str(), stderr);
  note += line;
}

void sayIgnored(const std::string& path, const std::string& why, std::string& note) {
  say("The options file \"" + path + "\" was ignored, as " + why + "...\n", note);
}

// The words of a line, cut at blanks and tabs.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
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

// Why the line's words are not one option without a value of its own, or
// empty when they are.
std::string lineProblem(const std::vector<std::string>& words, const CommandLineParse& parse) {
  if (!parse.error.empty()) return parse.error;
  const std::vector<std::string> names = parse.commandLine.optionNames();
  bool alone = names.size() == 1 && parse.commandLine.operands().empty();
  if (alone) {
    const KnownOption* option = findKnownOption(names.front());
    const bool mayHaveValue =
        option->kind == OptionKind::kOptionalValue || option->kind == OptionKind::kOptionalNumber;
    alone = option->kind != OptionKind::kValue && (!mayHaveValue || parse.commandLine.value(option->name).empty());
  }
  if (alone) return {};
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return "\"" + escapeControlCharacters(line) + "\" is not one option without a value";
}

}  // namespace

std::string readOptionsFile(const std::string& path, std::string& note) {
  std::string text;
  // Judged on the opened file before a byte of it is read: a link is not
  // followed (whoever planted it would choose the file read), and neither
  // another user's file nor a huge one (a sparse file costs its maker no
  // disk) is read at all.
  FileDemands demands;
  demands.followLinks = false;
  demands.ownedByUserOrRoot = true;
  demands.maxBytes = kMaxOptionsFileBytes;
  const FileCheck check = readFileChecked(path, text, demands);
  switch (check.state) {
    case FileCheck::State::kRead:
      // No flag in UTF-16 text would start with "--": named as a question file is.
      if (isUtf16Text(text)) {
        say(utf16RefusalLine(path), note);
        return {};
      }
      return text;
    case FileCheck::State::kOtherOwner:
      sayIgnored(path, "it belongs to another user (" + userName(check.owner) + ")", note);
      return {};
    case FileCheck::State::kNotRegular:
      sayIgnored(path, "it isn't a regular file", note);
      return {};
    case FileCheck::State::kTooLarge:
      sayIgnored(path, "it is larger than " + std::to_string(kMaxOptionsFileBytes / 1024) + " KiB", note);
      return {};
    case FileCheck::State::kMissing:
    case FileCheck::State::kUnreadable:
    case FileCheck::State::kWritableByOthers:  // not asked for
      break;  // the same as no file
  }
  return {};
}

CommandLine optionsInFile(const std::string& path, std::string text, std::string& note) {
  dropUtf8ByteOrderMark(text);  // else the first option would not start with "-"
  CommandLine options;
  size_t number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::vector<std::string> words = wordsOf(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (words.empty() || words.front().starts_with("#")) continue;
    const CommandLineParse parse = parseCommandLine(words);
    if (const std::string problem = lineProblem(words, parse); !problem.empty()) {
      say("The options file \"" + path + "\", line " + std::to_string(number) + ", was passed over: " + problem +
              "\n",
          note);
      continue;
    }
    const std::string name = parse.commandLine.optionNames().front();
    options.add(name, parse.commandLine.value(name));
  }
  return options;
}

CommandLine withOptionsFile(CommandLine commandLine, const CommandLine& fileOptions) {
  for (const std::string& name : fileOptions.optionNames()) {
    if (commandLine.has(name)) continue;
    for (const std::string& value : fileOptions.values(name)) commandLine.add(name, value);
  }
  return commandLine;
}

}  // namespace qm
