// The exercise commands among the one-shot file commands: they print a
// generated exercise on standard output and the program then ends.
#pragma once

#include "app/argument_map.h"

namespace qm {

/// "--createFilePermissions" with "-q", "-o", "--askMasks", "--hardQuestions".
void runCreateFilePermissionsCommand(ArgumentMap& args);
/// "--movingFolders" with "-q".
void runMovingFoldersCommand(ArgumentMap& args);
/// "--folderChallenge" with "-n".
void runFolderChallengeCommand(ArgumentMap& args);

}  // namespace qm
