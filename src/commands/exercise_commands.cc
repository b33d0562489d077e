#include "commands/exercise_commands.h"

namespace qm {

// The Linux exercise generators fill these in.
void runCreateFilePermissionsCommand(ArgumentMap&) {}
void runMovingFoldersCommand(ArgumentMap&) {}
void runFolderChallengeCommand(ArgumentMap&) {}

}  // namespace qm
