/*
 * Runs the three exercise commands in-process, with a parsed command line and seeded draws, and
 * captures what they print. The tests check how option values become counts: defaults, zero,
 * non-numeric and too-large values, and the clamping of "-o". They also check the cap on
 * permission questions with its line on standard error, and which question template the flags
 * choose. Counts come from counting markers such as "[Q]" and "\n[1]" in the printed text.
 */
#include "commands/exercise_commands.h"

#include <gtest/gtest.h>

#include "support/linux_exercises.h"
#include "support/setup_runs.h"
#include "support/text_counts.h"

namespace qm {
namespace {

using qmtest::occurrences;
using qmtest::SeededDraws;

// Both streams are captured for the whole command. Standard error is read first and handed to
// `said` when one is given, and the return value is standard output alone.
template <typename Command>
std::string printedBy(Command command, const DrawSource& draw, const std::vector<std::string>& words,
                      std::string* said = nullptr) {
  const CommandLine commandLine = qmtest::commandLineOf(words);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  command(commandLine, draw);
  const std::string err = testing::internal::GetCapturedStderr();
  if (said) *said = err;
  return testing::internal::GetCapturedStdout();
}

TEST(ExerciseCommands, PermissionQuestionAndOptionCounts) {
  struct Case {
    std::vector<std::string> words;
    size_t questions, optionsEach;
  };
  // "-q 0" is raised to 1. "3x" and "-3" are not all digits, so they take the defaults.
  // "99999999999" and "4294967303" do not fit an int32, so they also take the defaults. "002"
  // counts as 2.
  const Case cases[] = {
      {{}, 30, 4},
      {{"-q", "3"}, 3, 4},
      {{"-q", "0"}, 1, 4},
      {{"-q", "3x"}, 30, 4},
      {{"-q", "99999999999"}, 30, 4},
      {{"-q", "002", "-o", "1"}, 2, 2},
      {{"-q", "2", "-o", "15"}, 2, 9},
      {{"-q", "2", "-o", "7"}, 2, 7},
      {{"-q", "2", "-o", "-3"}, 2, 4},
      {{"-q", "2", "-o", "4294967303"}, 2, 4},
  };
  for (const Case& c : cases) {
    SeededDraws draws(1);
    const std::string out = printedBy(runCreateFilePermissionsCommand, draws, c.words);
    EXPECT_EQ(out.rfind("[S]Permissions...\n\n[Q]Convert ", 0), 0u);
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(occurrences(out, "[Q]"), c.questions);
    EXPECT_EQ(occurrences(out, "\n[1]"), c.questions);
    // Each question has one "[1]" right option and optionsEach - 1 "[0]" wrong ones, so 3
    // questions with 4 options print 9 "\n[0]" lines.
    EXPECT_EQ(occurrences(out, "\n[0]"), c.questions * (c.optionsEach - 1));
  }
}

// The line that says so goes to standard error: the questions are the file.
TEST(ExerciseCommands, PermissionQuestionsAreCapped) {
  const struct {
    std::string count;
    std::string said;
  } cases[] = {
      {"10000", ""},
      {"10001", "You asked 10001 permission questions, but their number had to be cut to 10000 to keep the file to a "
                "usable size...\n"},
      {"2147483647", "You asked 2147483647 permission questions, but their number had to be cut to 10000 to keep the "
                     "file to a usable size...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    SeededDraws draws(4);
    std::string said;
    const std::string out = printedBy(runCreateFilePermissionsCommand, draws, {"-q", c.count, "-o", "9"}, &said);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(out.rfind("[S]Permissions...\n\n[Q]", 0), 0u) << out.substr(0, 200);
    EXPECT_EQ(occurrences(out, "[Q]"), static_cast<size_t>(kMaxPermissionQuestions));
    EXPECT_EQ(occurrences(out, "\n[1]"), static_cast<size_t>(kMaxPermissionQuestions));
  }
}

TEST(ExerciseCommands, PermissionFlagsChooseTheTemplates) {
  SeededDraws draws(2);
  const std::string hard = printedBy(runCreateFilePermissionsCommand, draws, {"--hardQuestions", "-q", "1"});
  EXPECT_EQ(hard.rfind("[S]Permissions...\n\n[Q]What command creates these permissions?\n-", 0), 0u);
  // The command checks only whether the flags are present. With both given, the question shows a
  // chmod command and asks for the permissions it creates.
  const std::string both =
      printedBy(runCreateFilePermissionsCommand, draws, {"--hardQuestions", "0", "--askMasks", "-q", "1"});
  EXPECT_EQ(both.rfind("[S]Permissions...\n\n[Q]What permissions the following command create?\nchmod ", 0), 0u);
  const std::string masks = printedBy(runCreateFilePermissionsCommand, draws, {"--askMasks", "-q", "1"});
  EXPECT_EQ(masks.rfind("[S]Permissions...\n\n[Q]Convert ", 0), 0u);
  // "--askMasks" alone keeps the "Convert" opening but asks for the conversion "to permissions".
  EXPECT_NE(masks.find(" to permissions:\n"), std::string::npos);
}

TEST(ExerciseCommands, FolderExerciseCounts) {
  SeededDraws draws(3);
  // With zero questions, the moving-folders command prints only its closing line break.
  EXPECT_EQ(printedBy(runMovingFoldersCommand, draws, {"-q", "0"}), "\n");
  EXPECT_EQ(occurrences(printedBy(runMovingFoldersCommand, draws, {}), "[Q]Current: "), 20u);
  EXPECT_EQ(occurrences(printedBy(runMovingFoldersCommand, draws, {"-q", "5"}), "[Q]Current: "), 5u);
  EXPECT_EQ(occurrences(printedBy(runMovingFoldersCommand, draws, {"-q", "five"}), "[Q]Current: "), 20u);

  EXPECT_EQ(occurrences(printedBy(runFolderChallengeCommand, draws, {}), " had its name changed..."), 15u);
  EXPECT_EQ(occurrences(printedBy(runFolderChallengeCommand, draws, {"-n", "4"}), " had its name changed..."), 4u);
  EXPECT_EQ(occurrences(printedBy(runFolderChallengeCommand, draws, {"-n", "0"}), " had its name changed..."), 0u);
  // "-2" is not all digits, and the folder challenge reads "-n" rather than "-q", so both of the
  // next two calls fall back to 15.
  EXPECT_EQ(occurrences(printedBy(runFolderChallengeCommand, draws, {"-n", "-2"}), " had its name changed..."), 15u);
  EXPECT_EQ(occurrences(printedBy(runFolderChallengeCommand, draws, {"-q", "2"}), " had its name changed..."), 15u);
}

}  // namespace
}  // namespace qm
