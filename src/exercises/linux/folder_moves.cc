/*
 * Moves randomly drawn folders of a FolderTree under new parents while keeping its parents,
 * children and ancestors maps in agreement. applyRandomFolderMoves asks anyMoveLeft whether an
 * unmoved folder still has a legal destination, redraws folder and destination pairs until one
 * passes, rewires parents and children, then calls reparentSubtree to rebuild the ancestor chains
 * below the moved folder. The moved vector, indexed by folder id, limits each folder to one move
 * per call.
 */
#include "exercises/linux/folder_moves.h"

#include <algorithm>
#include <vector>


namespace qm {

namespace {

// A folder is not in its own chain, so folder equal to descendant gives false, and a root
// descendant has no entry and gives false too.
bool isAncestorOf(const FolderTree& tree, int folder, int descendant) {
  auto chain = tree.ancestors.find(descendant);
  return chain != tree.ancestors.end() &&
         std::find(chain->second.begin(), chain->second.end(), folder) != chain->second.end();
}

// True when some folder that has not moved yet has a possible destination:
// a folder outside its own subtree other than its parent.
bool anyMoveLeft(const FolderTree& tree, const std::vector<bool>& moved) {
  const int count = static_cast<int>(moved.size());
  // Each folder counts 1 for itself and adds 1 to every ancestor: root A over B over C gives A 3,
  // B 2, C 1.
  std::vector<int> subtreeSize(moved.size(), 1);
  for (const auto& [folder, chain] : tree.ancestors) {
    for (int ancestor : chain) ++subtreeSize[ancestor];
  }
  for (int folder = 0; folder < count; ++folder) {
    if (moved[folder]) continue;
    const int parentCount = tree.parents.at(folder) >= 0 ? 1 : 0;
    // Destinations are all folders minus the own subtree minus the parent: for A with one child B,
    // A has 2 - 2 - 0 = 0 and B has 2 - 1 - 1 = 0, so nothing can move.
    if (count - subtreeSize[folder] - parentCount > 0) return true;
  }
  return false;
}

}  // namespace

void setFolderAncestors(int folder, int newParent, FolderTree& tree) {
  std::vector<int> chain;
  // Bounded by the folder count, so that a damaged tree cannot loop.
  for (int current = newParent; current >= 0 && chain.size() <= tree.parents.size();) {
    chain.push_back(current);
    auto parent = tree.parents.find(current);
    current = parent == tree.parents.end() ? -1 : parent->second;
  }
  tree.ancestors[folder] = std::move(chain);
}

void reparentSubtree(int folder, int newParent, FolderTree& tree) {
  setFolderAncestors(folder, newParent, tree);
  auto children = tree.children.find(folder);
  if (children == tree.children.end()) return;
  for (int child : children->second) reparentSubtree(child, folder, tree);
}

void applyRandomFolderMoves(int count, std::string& text, FolderTree& tree, const DrawSource& draw) {
  const int folderCount = static_cast<int>(tree.parents.size());
  std::vector<bool> moved(tree.parents.size(), false);
  for (int made = 0; made < count; ++made) {
    if (folderCount == 0 || !anyMoveLeft(tree, moved)) {
      text += "#Only " + std::to_string(made) + " of the " + std::to_string(count) +
              " folder moves could be made: no folder was left to move...\n";
      return;
    }
    int folder, destination;
    do {
      folder = draw() % folderCount;
      destination = draw() % folderCount;
    } while (destination == folder || destination == tree.parents.at(folder) || moved[folder] ||
             isAncestorOf(tree, folder, destination));

    const int oldParent = tree.parents.at(folder);
    std::erase(tree.children[oldParent], folder);
    tree.parents[folder] = destination;
    tree.children[destination].push_back(folder);
    // Must run after parents is updated, because setFolderAncestors builds each chain by walking
    // parents upward from the new parent.
    reparentSubtree(folder, destination, tree);
    moved[folder] = true;
    text += "#" + tree.names.at(folder) + " moved from " +
            (oldParent >= 0 ? tree.names.at(oldParent) : std::string()) + " to " + tree.names.at(destination) +
            "\n";
  }
}

}  // namespace qm
