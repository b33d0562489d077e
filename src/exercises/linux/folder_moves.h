// Random moves of folders within a FolderTree, for the folder challenge, and
// the ancestor upkeep that keeps the tree's four maps in agreement.
//
// The tree is the caller's; these functions change it in place. The draws
// come from the DrawSource handed in. Main thread only.
#pragma once

#include <string>

#include "exercises/linux/folder_tree.h"
#include "util/run_random.h"

namespace qm {

/// Rewrites the ancestors of `folder` as the chain from `newParent` up to its
/// root. Reads parents; writes ancestors only.
void setFolderAncestors(int folder, int newParent, FolderTree& tree);

/// setFolderAncestors for `folder`, then for its whole subtree below it.
void reparentSubtree(int folder, int newParent, FolderTree& tree);

/// Moves up to `count` distinct folders, one at a time, under a folder drawn
/// from `draw` that is neither the folder's parent nor
/// inside the folder's own subtree, and appends
/// "#<name> moved from <old parent> to <new parent>\n" per move to `text`.
/// When no folder can be moved any more before `count` is reached, it stops
/// and appends a comment line that says how many moves were made.
void applyRandomFolderMoves(int count, std::string& text, FolderTree& tree, const DrawSource& draw);

}  // namespace qm
