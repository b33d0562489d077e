// The exercise commands among the one-shot file commands: they print a
// generated exercise on standard output and the program then ends.
#pragma once

#include "config/argument_map.h"

namespace qm {

/// The most permission questions one command prints: enough for any class,
/// and still printed in a fraction of a second.
constexpr int kMaxPermissionQuestions = 10000;

/// "--createFilePermissions" with "-q", "-o", "--askMasks", "--hardQuestions".
/// A "-q" above kMaxPermissionQuestions is cut to it, and a line before the
/// questions says so.
void runCreateFilePermissionsCommand(ArgumentMap& args);
/// "--movingFolders" with "-q".
void runMovingFoldersCommand(ArgumentMap& args);
/// "--folderChallenge" with "-n".
void runFolderChallengeCommand(ArgumentMap& args);

}  // namespace qm
