// The Linux exercise commands run as the real binary: what they print and
// that the program then ends with status 0.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/text_counts.h"
#include "util/files.h"

namespace {

using qmtest::occurrences;
using qmtest::runQuizmill;

// Runs the binary with the temporary folder as its working directory, so every case of a test
// shares one folder.
qmtest::RunResult runIn(const qmtest::TempDir& dir, const std::vector<std::string>& args) {
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  return runQuizmill(args, options);
}

// Each case gives the arguments, the text the output must begin with, and how many questions and
// options per question it must hold. "-q 0 -o 1" is still expected to give one question of two
// options, and the unparsable "-q 2x" the same 30 questions of 4 as no -q at all.
TEST(LinuxExercisesCommandLine, PermissionQuestions) {
  struct Case {
    std::vector<std::string> args;
    std::string start;
    // optionsEach counts the right option too, since each question has exactly one "[1]" line.
    size_t questions, optionsEach;
  };
  const Case cases[] = {
      {{"--createFilePermissions"}, "[S]Permissions...\n\n[Q]Convert ", 30, 4},
      {{"--createFilePermissions", "-q", "0", "-o", "1"}, "[S]Permissions...\n\n[Q]Convert ", 1, 2},
      {{"--createFilePermissions", "-q3", "-o", "15", "--hardQuestions"},
       "[S]Permissions...\n\n[Q]What command creates these permissions?\n-", 3, 9},
      {{"--askMasks", "--createFilePermissions", "-q", "2", "--hardQuestions"},
       "[S]Permissions...\n\n[Q]What permissions the following command create?\nchmod ", 2, 4},
      {{"--createFilePermissions", "-q", "2x"}, "[S]Permissions...\n\n[Q]Convert ", 30, 4},
  };
  qmtest::TempDir dir;
  for (const Case& c : cases) {
    const qmtest::RunResult run = runIn(dir, c.args);
    // The trace names a case by its last argument only, so two cases ending in "--hardQuestions"
    // show the same label.
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(run.out.rfind(c.start, 0), 0u) << run.out.substr(0, 200);
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(occurrences(run.out, "[Q]"), c.questions);
    EXPECT_EQ(occurrences(run.out, "\n[1]"), c.questions);
    // For the case "-q3 -o 15 --hardQuestions", 3 questions of 9 options give 3 "[1]" lines and 3
    // * 8 = 24 "[0]" lines.
    EXPECT_EQ(occurrences(run.out, "\n[0]"), c.questions * (c.optionsEach - 1));
  }
}

TEST(LinuxExercisesCommandLine, PermissionQuestionsAreCapped) {
  qmtest::TempDir dir;
  // The largest int as a count must end promptly with the cap of 10000, not time out.
  const qmtest::RunResult run = runIn(dir, {"--createFilePermissions", "-q", "2147483647", "-o", "9"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(run.timedOut);
  // The questions alone make the file; the line that says so goes apart.
  EXPECT_EQ(run.err,
            "You asked 2147483647 permission questions, but their number had to be cut to 10000 to keep the file to a "
            "usable size...\n");
  EXPECT_EQ(run.out.rfind("[S]Permissions...\n\n[Q]Convert ", 0), 0u);
  EXPECT_EQ(occurrences(run.out, "[Q]"), 10000u);
  // With "-o 9", each of the 10000 questions carries 8 wrong options.
  EXPECT_EQ(occurrences(run.out, "\n[0]"), 10000u * 8);
}

TEST(LinuxExercisesCommandLine, MovingFolders) {
  qmtest::TempDir dir;
  qmtest::RunResult run = runIn(dir, {"--movingFolders", "-q", "0"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "\n");

  // Asking past 637 folder exercises cuts the count to 637, and each exercise has exactly one
  // "[W]mv " answer line.
  run = runIn(dir, {"--movingFolders", "-q", "1000"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err,
            "You asked 1000 folder exercises, but their number had to be cut to 637 to avoid repeating questions...\n");
  EXPECT_EQ(run.out.rfind("[Q]Current: ", 0), 0u);
  EXPECT_EQ(occurrences(run.out, "[Q]Current: "), 637u);
  EXPECT_EQ(occurrences(run.out, "\n[W]mv "), 637u);

  // Without -q the default is 20.
  run = runIn(dir, {"--movingFolders"});
  EXPECT_EQ(occurrences(run.out, "[Q]Current: "), 20u);
}

TEST(LinuxExercisesCommandLine, FolderChallenge) {
  qmtest::TempDir dir;
  qmtest::RunResult run = runIn(dir, {"--folderChallenge", "-n", "0"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, qm::readFileToString(std::string(QM_SOURCE_DIR) + "/tests/fixtures/folder_challenge_no_changes.txt"));

  run = runIn(dir, {"--folderChallenge", "-n", "200"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out.rfind("#!/bin/python\nquit()\n\n#You asked 200 folder changes, but their number had to be cut to "
                          "90 due to lack of folders to change...\n\n#Changes Done: \n#",
                          0),
            0u);
  EXPECT_EQ(occurrences(run.out, " had its name changed...\n"), 90u);
  // One more mkdir line than changes: 90 changes against 91 lines.
  EXPECT_EQ(occurrences(run.out, "\nmkdir "), 91u);

  run = runIn(dir, {"--folderChallenge"});
  // Without -n the default is 15 changes.
  EXPECT_EQ(occurrences(run.out, " had its name changed...\n"), 15u);
}

}  // namespace
