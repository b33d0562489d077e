// The exercise commands among the one-shot file commands: they print a
// generated exercise on standard output and the program then ends.
#pragma once

#include "config/command_line.h"
#include "util/run_random.h"

namespace qm {

/// The most permission questions one command prints: enough for any class,
/// and still printed in a fraction of a second.
constexpr int kMaxPermissionQuestions = 10000;

/// "--createFilePermissions" with "-q", "-o", "--askMasks", "--hardQuestions".
/// A "-q" above kMaxPermissionQuestions is cut to it, and a line on standard
/// error says so. Each command draws from `draw`.
void runCreateFilePermissionsCommand(const CommandLine& commandLine, const DrawSource& draw);
/// "--movingFolders" with "-q".
void runMovingFoldersCommand(const CommandLine& commandLine, const DrawSource& draw);
/// "--folderChallenge" with "-n".
void runFolderChallengeCommand(const CommandLine& commandLine, const DrawSource& draw);

}  // namespace qm
