// Helpers for the Linux-exercise tests: known draws in place of rand, and
// checks on folder trees.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "exercises/linux/folder_tree.h"

namespace qmtest {

/// While alive, the Linux exercises draw the given values in order; a draw
/// past the end fails the test and gives 0.
class ScriptedDraws {
 public:
  ScriptedDraws(std::initializer_list<int> values);
  explicit ScriptedDraws(std::vector<int> values);
  ~ScriptedDraws();
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;
  /// Draws not taken yet.
  size_t remaining() const { return values_.size() - next_; }

 private:
  std::vector<int> values_;
  size_t next_ = 0;
};

/// While alive, the Linux exercises draw from a generator with a fixed seed,
/// so that a test can try many known sequences.
class SeededDraws {
 public:
  explicit SeededDraws(uint32_t seed);
  ~SeededDraws();
  SeededDraws(const SeededDraws&) = delete;
  SeededDraws& operator=(const SeededDraws&) = delete;

 private:
  std::mt19937 generator_;
};

/// The built-in tree, parsed.
qm::FolderTree builtInFolderTree();

/// The id of the folder with this name; -1 when none has it.
int folderId(const qm::FolderTree& tree, const std::string& name);

/// Empty when parents, children and ancestors agree for every folder, else
/// what the first disagreement is.
std::string folderTreeDisagreement(const qm::FolderTree& tree);

}  // namespace qmtest
