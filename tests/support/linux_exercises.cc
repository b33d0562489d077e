/*
 * Helpers for the exercise tests: ScriptedDraws hands out a fixed list of draws through a lambda
 * pointing back at the object, builtInFolderTree parses the default tree text, and
 * folderTreeDisagreement checks that a tree's parents, children and ancestors describe one
 * hierarchy.
 */
#include "support/linux_exercises.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "exercises/linux/default_folder_tree.h"

namespace qmtest {

ScriptedDraws::ScriptedDraws(std::initializer_list<int> values) : ScriptedDraws(std::vector<int>(values)) {}

ScriptedDraws::ScriptedDraws(std::vector<int> values) : values_(std::move(values)) {}

ScriptedDraws::operator qm::DrawSource() {
  // The lambda captures this, so every DrawSource made shares one position and needs the object
  // alive.
  return [this] {
    if (next_ < values_.size()) return values_[next_++];
    // A non-fatal failure: the test goes on with 0.
    ADD_FAILURE() << "more draws than the " << values_.size() << " scripted";
    return 0;
  };
}

qm::FolderTree builtInFolderTree() {
  qm::FolderTree tree;
  qm::parseFolderTree(tree, qm::defaultFolderTree(), "\n");
  return tree;
}

int folderId(const qm::FolderTree& tree, const std::string& name) {
  for (const auto& [id, folderName] : tree.names)
    if (folderName == name) return id;
  return -1;
}

std::string folderTreeDisagreement(const qm::FolderTree& tree) {
  const std::string none;
  // Equal sizes plus a parent entry for every name mean both maps hold the same ids.
  if (tree.parents.size() != tree.names.size()) return "names and parents differ in size";
  for (const auto& [id, name] : tree.names) {
    const std::string folder = "folder " + std::to_string(id) + " (" + name + ")";
    auto parent = tree.parents.find(id);
    if (parent == tree.parents.end()) return folder + " has no parent entry";
    // Exactly one children list holds it: its parent's.
    int holders = 0;
    for (const auto& [owner, list] : tree.children) {
      const auto times = std::count(list.begin(), list.end(), id);
      if (times == 0) continue;
      // A folder under the wrong owner, or twice under its own, is reported at once.
      if (owner != parent->second || times > 1) return folder + " is listed as a child of " + std::to_string(owner);
      ++holders;
    }
    if (holders != 1) return folder + " is in no children list";
    // Its ancestors are the chain of parents.
    std::vector<int> chain;
    // Walks up until a negative parent ends the chain; the size cap stops a walk that would loop.
    // For folder 3 with parent 1 whose parent is -1, the chain is {1}.
    for (int up = parent->second; up >= 0 && chain.size() <= tree.names.size(); up = tree.parents.at(up))
      chain.push_back(up);
    auto ancestors = tree.ancestors.find(id);
    // A folder without an ancestors entry must have an empty chain.
    const std::vector<int> recorded = ancestors == tree.ancestors.end() ? std::vector<int>{} : ancestors->second;
    if (recorded != chain) return folder + " has ancestors that are not its chain of parents";
  }
  return none;
}

}  // namespace qmtest
