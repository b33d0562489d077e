// A tree of folders by folder id, read from a tab-indented tree text, and the
// listing of its folder paths.
//
// The tree is a plain record owned by its caller (one per exercise command,
// on the stack). Folder ids are 0, 1, 2, ... in the order of the text's lines.
// After parsing, and after any move of folder_moves.h, the four maps agree:
// every folder has a name and a parent (-1 for a root); its id is in exactly
// one children list, its parent's (entry -1 lists the roots); its ancestors are
// the chain of parents up to its root, nearest first (a root has no entry).
// Not thread-safe; the exercises use it on the main thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

struct FolderTree {
  // Declared in this order so that destruction releases ancestors, children,
  // parents and names, in that order.
  std::unordered_map<int, std::string> names;  // as written, "\ " escapes kept
  std::unordered_map<int, int> parents;
  std::unordered_map<int, std::vector<int>> children;  // in the order attached
  std::unordered_map<int, std::vector<int>> ancestors;
};

/// Fills the empty `tree` from `text`. "\r\n" and "\r" first become "\n";
/// then every `separator` (the callers give "\n"; empty means "\n") ends a
/// line, and a last line without one is not read. Each tab of a line adds one
/// level of depth, its other characters are the name; a line without a name
/// takes no id. A folder's parent is the deepest folder still open that lies
/// above its depth: the last one read at the level above for a well-formed
/// text, the folder of the line before for a line more than one level deeper,
/// none (a root) for an indented first line.
void parseFolderTree(FolderTree& tree, std::string_view text, std::string_view separator);

/// Appends the path of every folder reachable from the roots, depth first,
/// parents before their children; the roots and each folder's children are
/// taken in byte order of their names, siblings of the same name in id order.
/// A path is the names from the root down, each followed by "/".
void listFolderPaths(std::vector<std::string>& paths, const FolderTree& tree);

/// The path of one folder, from its ancestors: "GNU-Linux/Debian/Ubuntu/".
std::string folderPath(const FolderTree& tree, int folder);

}  // namespace qm
