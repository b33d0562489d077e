// "--folderChallenge": a shell script that builds a scrambled copy of the
// built-in folder tree (folders moved, names changed in letter case), headed
// by the wrong interpreter, with comments that list the changes and hint at
// how to check the repaired tree.
//
// Draws from the DrawSource handed in. Main thread only.
#pragma once

#include <string>

#include "exercises/linux/folder_tree.h"
#include "util/run_random.h"

namespace qm {

/// MD5 digests of the listings that the hint lines name, taken of the
/// built-in tree as it should be rebuilt (see folder_challenge.cc).
extern const char* const kRebuiltTreeDigest;
extern const char* const kRebuiltNamesDigest;

/// Changes the letter case of `count` distinct folders drawn from `draw`
/// (the root may be one), appending "#<old name> had its name changed...\n"
/// to `script` for each. A new name never equals the folder's old one nor a
/// sibling's name; a folder that no case change can give such a name is
/// passed over.
void renameFoldersByCase(int count, std::string& script, FolderTree& tree, const DrawSource& draw);

/// Everything the command prints for a change count: the script of changes,
/// then the mkdir lines of the changed tree and the hints.
std::string folderChallengeOutput(int count, const DrawSource& draw);

}  // namespace qm
