/*
 * Reads the counts for the three exercise commands from the command line and prints the text each
 * generator returns. countOption turns an option into an int or its default, and each run function
 * applies its own bounds. print then writes the text to standard output and flushes it. A notice
 * about a count that is too large goes to standard error before the text, so standard output holds
 * only the exercise.
 */
#include "commands/exercise_commands.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "commands/folder_challenge.h"
#include "commands/moving_folders.h"
#include "exercises/linux/file_permissions.h"
#include "util/text.h"

namespace qm {

namespace {

// The option's value when it is all digits and fits an int32; otherwise the
// default (a value that does not fit counts as no number at all).
int countOption(const CommandLine& commandLine, const char* option, int fallback) {
  const std::string& digits = commandLine.value(option);
  if (!commandLine.has(option) || !isNumber(digits)) return fallback;
  // find_first_not_of gives npos for an all-zero value, and min turns that into size, so "000" has
  // no significant digits; for "002", first is 2 and one digit remains.
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  // More than 10 significant digits can never fit an int32, and returning here keeps stoll from
  // overflowing: "99999999999" has 11 digits and gives the default.
  if (digits.size() - first > 10) return fallback;
  const long long number = std::stoll(digits);
  // Ten digits can still be too large: "4294967303" passes the length check but is above INT_MAX,
  // so it gives the default.
  return number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : fallback;
}

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

void runCreateFilePermissionsCommand(const CommandLine& commandLine, const DrawSource& draw) {
  // A "-q 0" still prints one question, and "-o" is held to 2..9, so "-o 1" gives 2 and "-o 15"
  // gives 9.
  int count = std::max(countOption(commandLine, "-q", 30), 1);
  const int options = std::clamp(countOption(commandLine, "-o", 4), 2, 9);
  if (count > kMaxPermissionQuestions) {
    std::fprintf(stderr,
                 "You asked %d permission questions, but their number had to be cut to %d to keep the file to a "
                 "usable size...\n",
                 count, kMaxPermissionQuestions);
    count = kMaxPermissionQuestions;
  }
  print(createFilePermissions(count, options, commandLine.has("--hardQuestions"), commandLine.has("--askMasks"),
                              draw) +
        "\n");
}

void runMovingFoldersCommand(const CommandLine& commandLine, const DrawSource& draw) {
  const int count = countOption(commandLine, "-q", 20);
  // The line is printed only when the count is above maxMovingFoldersQuestions; the count passed
  // on is not changed here.
  if (count > maxMovingFoldersQuestions()) std::fprintf(stderr, "%s\n", movingFoldersCutLine(count).c_str());
  print(movingFoldersOutput(count, draw));
}

void runFolderChallengeCommand(const CommandLine& commandLine, const DrawSource& draw) {
  print(folderChallengeOutput(countOption(commandLine, "-n", 15), draw));
}

}  // namespace qm
