// Practice sheets drawn by the real binary: every run draws anew, also runs
// started one right after the other, within the same second, as a class
// does when a whole lab starts together.
#include <gtest/gtest.h>

#include <set>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

TEST(ExerciseDraws, EveryRunDrawsItsOwnSheet) {
  const std::vector<std::string> commands[] = {
      {"--createFilePermissions", "-q", "3"},
      {"--movingFolders", "-q", "3"},
      {"--folderChallenge", "-n", "5"},
      {"--print", "precedence-simple", "-q", "10"},
  };
  qmtest::TempDir dir;
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  for (const auto& command : commands) {
    SCOPED_TRACE(command.front());
    std::set<std::string> sheets;
    for (int run = 0; run < 3; ++run) {
      const auto result = qmtest::runQuizmill(command, options);
      ASSERT_EQ(result.exitStatus, 0) << result.out;
      sheets.insert(result.out);
    }
    EXPECT_EQ(sheets.size(), 3u);
  }
}

}  // namespace
