// Helpers for the Linux-exercise tests: known draws to hand in as the
// exercises' DrawSource, and checks on folder trees.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "exercises/linux/folder_tree.h"
#include "util/run_random.h"

namespace qmtest {

/// The given values in order, as a DrawSource that draws from this object
/// (which must outlive it); a draw past the end fails the test and gives 0.
class ScriptedDraws {
 public:
  ScriptedDraws(std::initializer_list<int> values);
  explicit ScriptedDraws(std::vector<int> values);
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;
  operator qm::DrawSource();
  /// Draws not taken yet.
  size_t remaining() const { return values_.size() - next_; }

 private:
  std::vector<int> values_;
  size_t next_ = 0;
};

/// A run's random source with a fixed seed, taken as a DrawSource that draws
/// from this object (which must outlive it), so that a test can try many
/// known sequences.
class SeededDraws : public qm::RunRandom {
 public:
  using RunRandom::RunRandom;
  operator qm::DrawSource() { return source(); }
};

/// The built-in tree, parsed.
qm::FolderTree builtInFolderTree();

/// The id of the folder with this name; -1 when none has it.
int folderId(const qm::FolderTree& tree, const std::string& name);

/// Empty when parents, children and ancestors agree for every folder, else
/// what the first disagreement is.
std::string folderTreeDisagreement(const qm::FolderTree& tree);

}  // namespace qmtest
