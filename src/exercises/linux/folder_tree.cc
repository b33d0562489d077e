/*
 * Builds a FolderTree from tab-indented lines and lists its folder paths. parseFolderTree keeps a
 * stack of open folders to pick each line's parent, and addFolder fills the four maps, putting the
 * parent in front of the parent's own chain, which is already complete because parents are read
 * first. listBranch walks children from the roots list under key -1 in name order; folderPath
 * reverses one chain.
 */
#include "exercises/linux/folder_tree.h"

#include <algorithm>
#include <utility>

#include "util/text.h"

namespace qm {

namespace {

struct OpenFolder {
  int depth;
  int id;
};

void addFolder(FolderTree& tree, int id, std::string name, int parent) {
  tree.names[id] = std::move(name);
  tree.parents[id] = parent;
  tree.children[parent].push_back(id);
  if (parent < 0) return;
  std::vector<int> chain{parent};
  // A parent whose chain is {0} gives the new folder the chain {parent, 0}.
  if (auto above = tree.ancestors.find(parent); above != tree.ancestors.end())
    chain.insert(chain.end(), above->second.begin(), above->second.end());
  tree.ancestors[id] = std::move(chain);
}

void listBranch(std::vector<std::string>& paths, const FolderTree& tree, int parent, const std::string& prefix) {
  auto found = tree.children.find(parent);
  if (found == tree.children.end()) return;
  std::vector<int> order = found->second;
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const std::string& nameA = tree.names.at(a);
    const std::string& nameB = tree.names.at(b);
    // Equal names fall back to id, so same-named siblings keep their order of reading.
    return nameA != nameB ? nameA < nameB : a < b;
  });
  for (int id : order) {
    std::string path = prefix + tree.names.at(id) + "/";
    paths.push_back(path);
    listBranch(paths, tree, id, path);
  }
}

}  // namespace

void parseFolderTree(FolderTree& tree, std::string_view text, std::string_view separator) {
  const std::string normalised = normaliseLineEnds(text, "\n");
  std::vector<std::string> lines = splitByString(normalised, separator.empty() ? "\n" : separator);
  // "A\n\tB\n\tC" splits into A, \tB and \tC, and \tC is dropped here.
  if (!lines.empty()) lines.pop_back();  // no separator after it: not a line

  // The folders still open, shallowest first; each one's depth is below the next one's.
  std::vector<OpenFolder> open;
  int nextId = 0;
  for (const std::string& line : lines) {
    int depth = 0;
    std::string name;
    for (char c : line) {
      if (c == '\t')
        ++depth;
      else
        name += c;
    }
    if (name.empty()) continue;
    while (!open.empty() && open.back().depth >= depth) open.pop_back();
    const int parent = open.empty() ? -1 : open.back().id;
    addFolder(tree, nextId, std::move(name), parent);
    open.push_back({depth, nextId});
    ++nextId;
  }
}

void listFolderPaths(std::vector<std::string>& paths, const FolderTree& tree) {
  listBranch(paths, tree, -1, "");
}

std::string folderPath(const FolderTree& tree, int folder) {
  std::string path;
  if (auto chain = tree.ancestors.find(folder); chain != tree.ancestors.end()) {
    for (auto it = chain->second.rbegin(); it != chain->second.rend(); ++it) path += tree.names.at(*it) + "/";
  }
  return path + tree.names.at(folder) + "/";
}

}  // namespace qm
