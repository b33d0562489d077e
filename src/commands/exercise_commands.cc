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
int countOption(const ArgumentMap& args, const std::string& key, int fallback) {
  auto found = args.find(key);
  if (found == args.end() || !isNumber(found->second)) return fallback;
  const std::string& digits = found->second;
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  if (digits.size() - first > 10) return fallback;
  const long long number = std::stoll(digits);
  return number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : fallback;
}

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

void runCreateFilePermissionsCommand(ArgumentMap& args) {
  int count = std::max(countOption(args, "-q", 30), 1);
  const int options = std::clamp(countOption(args, "-o", 4), 2, 9);
  // Text before the first tag is no part of the question file.
  if (count > kMaxPermissionQuestions) {
    print("You asked " + std::to_string(count) + " permission questions, but their number had to be cut to " +
          std::to_string(kMaxPermissionQuestions) + " to keep the file to a usable size...\n\n");
    count = kMaxPermissionQuestions;
  }
  print(createFilePermissions(count, options, args.contains("--hardQuestions"), args.contains("--askMasks")) +
        "\n");
}

void runMovingFoldersCommand(ArgumentMap& args) { print(movingFoldersOutput(countOption(args, "-q", 20))); }

void runFolderChallengeCommand(ArgumentMap& args) { print(folderChallengeOutput(countOption(args, "-n", 15))); }

}  // namespace qm
