#include "commands/folder_challenge.h"

#include <algorithm>
#include <set>
#include <vector>

#include "exercises/linux/default_folder_tree.h"
#include "exercises/linux/folder_moves.h"
#include "util/text.h"

namespace qm {

// Taken once from the built-in tree rebuilt by the script of "-n 0" in an
// empty folder, in the C locale:
//   bash script.sh                  (its first two lines removed)
//   LC_ALL=C tree GNU-Linux | md5sum                                     (tree 2.1)
//   LC_ALL=C find GNU-Linux -type d -exec basename {} \; | LC_ALL=C sort | md5sum
// The folder-challenge test rebuilds the tree and checks both again.
const char* const kRebuiltTreeDigest = "9f232f3ed7ed5d129b30f6388ccd5ae4";
const char* const kRebuiltNamesDigest = "b4c971b6f9ff0090deb18063b0f331c7";

namespace {

char toggledCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

std::vector<int> siblingsOf(const FolderTree& tree, int folder) {
  std::vector<int> siblings;
  if (auto found = tree.children.find(tree.parents.at(folder)); found != tree.children.end()) {
    for (int id : found->second)
      if (id != folder) siblings.push_back(id);
  }
  return siblings;
}

// Whether some case form of the name is neither the name itself nor a
// sibling's name (a name without letters has no other form).
bool hasFreeCaseForm(const FolderTree& tree, int folder) {
  const std::string& name = tree.names.at(folder);
  const auto letters = std::count_if(name.begin(), name.end(), [](char c) { return toggledCase(c) != c; });
  if (letters >= 16) return true;
  std::set<std::string> taken{name};
  for (int sibling : siblingsOf(tree, folder)) {
    if (toLower(tree.names.at(sibling)) == toLower(name)) taken.insert(tree.names.at(sibling));
  }
  return (size_t{1} << letters) > taken.size();
}

bool nameTakenBySibling(const FolderTree& tree, int folder, const std::string& name) {
  const std::vector<int> siblings = siblingsOf(tree, folder);
  return std::any_of(siblings.begin(), siblings.end(), [&](int id) { return tree.names.at(id) == name; });
}

}  // namespace

void renameFoldersByCase(int count, std::string& script, FolderTree& tree, const DrawSource& draw) {
  const int folderCount = static_cast<int>(tree.names.size());
  std::vector<bool> done(tree.names.size(), false);
  for (int renamed = 0; renamed < count; ++renamed) {
    int folder = -1;
    // A folder drawn that no case change can rename is passed over for good;
    // once every folder is renamed or passed over, drawing would never end.
    while (folder < 0 && std::find(done.begin(), done.end(), false) != done.end()) {
      const int drawn = draw() % folderCount;
      if (done[drawn]) continue;
      if (hasFreeCaseForm(tree, drawn))
        folder = drawn;
      else
        done[drawn] = true;
    }
    if (folder < 0) return;

    const std::string oldName = tree.names.at(folder);
    std::string newName = oldName;
    do {
      char& c = newName[draw() % newName.size()];
      c = toggledCase(c);
    } while (newName == oldName || nameTakenBySibling(tree, folder, newName));

    script += "#" + oldName + " had its name changed...\n";
    tree.names[folder] = std::move(newName);
    done[folder] = true;
  }
}

std::string folderChallengeOutput(int count, const DrawSource& draw) {
  FolderTree tree;
  parseFolderTree(tree, defaultFolderTree(), "\n");
  const int cap = std::max(0, static_cast<int>(tree.names.size()) - 1);
  std::string cutText;
  if (count > cap) {
    cutText = "#You asked " + std::to_string(count) + " folder changes, but their number had to be cut to " +
              std::to_string(cap) + " due to lack of folders to change...";
    count = cap;
  }

  std::string script = "#!/bin/python\nquit()\n\n";
  if (!cutText.empty()) script += cutText + "\n\n";
  script += "#Changes Done: \n";
  applyRandomFolderMoves(count, script, tree, draw);
  script += "\n";
  renameFoldersByCase(count, script, tree, draw);

  std::vector<std::string> paths;
  listFolderPaths(paths, tree);
  std::string commands;
  for (const std::string& path : paths) commands += "mkdir " + path + "\n";
  commands += "echo \"All done! Folders created!\"\n\n";
  commands += "#First, notice that this is a bash script and not a Python script, so, correct that at the top!...\n";
  commands += "#Then you'll have to put the folders in their correct places, and with their correct names...\n";
  commands += "#You can find at the begining of this file, a list of files that were changed...\n";
  // The listings depend on the locale (tree's line drawing, sort's collation);
  // the hints name the one the digests were taken in.
  commands += std::string("#When all is done, LC_ALL=C tree GNU-Linux | md5sum would return: ") +
              kRebuiltTreeDigest + " \n";
  commands +=
      std::string("#A LC_ALL=C find GNU-Linux -type d -exec basename {} \\; | LC_ALL=C sort | md5sum\n#Would return: ") +
      kRebuiltNamesDigest + "\n";
  return script + "\n" + commands + "\n";
}

}  // namespace qm
