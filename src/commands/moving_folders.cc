/*
 * Builds the moving-folders exercise from the built-in folder tree. drawFolderMoves turns pairs of
 * draws into distinct (moved, destination) pairs that pass qualifies. folderMoveQuestion writes
 * one pair as a question whose written answer is an mv command with a relative destination.
 * movingFoldersOutput parses the tree, cuts the count to seven per folder and joins the questions.
 */
#include "commands/moving_folders.h"

#include <algorithm>
#include <set>

#include "exercises/linux/default_folder_tree.h"
#include "util/text.h"

namespace qm {

namespace {

// Gives -1 when the folder has no entry in parents, as for the root; qualifies and drawableParents
// both rely on that value.
int parentOf(const FolderTree& tree, int folder) {
  auto found = tree.parents.find(folder);
  return found == tree.parents.end() ? -1 : found->second;
}

bool isAncestorOf(const FolderTree& tree, int folder, int descendant) {
  auto chain = tree.ancestors.find(descendant);
  return chain != tree.ancestors.end() &&
         std::find(chain->second.begin(), chain->second.end(), folder) != chain->second.end();
}

// Refuses a moved folder that is -1, folder 0 or parentless, and a destination that is -1, the
// moved folder, its current parent or anywhere below it.
bool qualifies(const FolderTree& tree, int moved, int destination) {
  return moved != -1 && moved != 0 && parentOf(tree, moved) != -1 && destination != -1 && destination != moved &&
         destination != parentOf(tree, moved) && !isAncestorOf(tree, moved, destination);
}

// Folders the draws can reach on either side: parents of the ids 0 to N - 2.
std::set<int> drawableParents(const FolderTree& tree, int folderCount) {
  std::set<int> parents;
  // The ids stop at N - 2 because draws are taken modulo N - 1; a parentless id adds -1, which
  // qualifies later rejects.
  for (int id = 0; id < folderCount - 1; ++id) parents.insert(parentOf(tree, id));
  return parents;
}

std::string shown(std::string text) {
  replaceAll(text, "\\ ", " ");
  return text;
}

}  // namespace

std::vector<FolderMove> drawFolderMoves(const FolderTree& tree, int count, const DrawSource& draw) {
  std::vector<FolderMove> moves;
  const int folderCount = static_cast<int>(tree.names.size());
  // With fewer than two folders, the modulus folderCount - 1 below would be zero or negative.
  if (folderCount < 2 || count <= 0) return moves;

  // Every qualifying move may be asked for; beyond that the draws would never end.
  const std::set<int> reachable = drawableParents(tree, folderCount);
  // This counts every ordered reachable pair that qualifies, so the loop never asks for more
  // distinct pairs than exist.
  size_t qualifying = 0;
  for (int moved : reachable) {
    for (int destination : reachable) qualifying += qualifies(tree, moved, destination) ? 1 : 0;
  }
  const size_t wanted = std::min(static_cast<size_t>(count), qualifying);

  std::set<FolderMove> collected;
  while (moves.size() < wanted) {
    const int y = draw() % (folderCount - 1);
    const int u = draw() % (folderCount - 1);
    const FolderMove move{parentOf(tree, y), parentOf(tree, u)};
    // A refused or already collected pair still uses up its two draws; collected only answers
    // whether a pair is new.
    if (!qualifies(tree, move.first, move.second) || !collected.insert(move).second) continue;
    moves.push_back(move);
  }
  return moves;
}

std::string folderMoveQuestion(const FolderTree& tree, const FolderMove& move) {
  const auto [moved, destination] = move;
  const int standing = parentOf(tree, moved);
  const std::string pathA = folderPath(tree, moved);
  const std::string pathB = folderPath(tree, destination);
  std::vector<std::string> a, b;
  splitByChar(a, pathA, '/');
  splitByChar(b, pathB, '/');
  const int piecesA = static_cast<int>(a.size());
  const int piecesB = static_cast<int>(b.size());

  // Up from where the shell stands to the deepest folder both paths share.
  std::string up;
  // The split path ends in an empty piece, so piecesA - 3 is the moved folder's parent. For
  // GNU-Linux/Debian/Corel/ into GNU-Linux/MCC Interim/SLS/Slackware/, i = 1 compares Debian with
  // MCC Interim and adds "..", then i = 0 matches GNU-Linux and stops.
  for (int i = piecesA - 3; i >= 0; --i) {
    if (i < piecesB && b[i] == a[i]) break;
    if (!up.empty()) up += '/';
    up += "..";
  }
  // Then down along the destination's path.
  std::string down;
  bool added = false;
  for (int j = 0; j <= std::max(piecesA, piecesB) - 2; ++j) {
    if (j < piecesB && !(j < piecesA && a[j] == b[j])) {
      if (added) down += '/';
      down += b[j];
      added = true;
    }
  }
  // Only a non-empty descent gets the trailing '/'; moving Slackware up to MCC Interim gives just
  // "..".
  if (!down.empty() && down.back() != '/') down += '/';

  const std::string& movedName = tree.names.at(moved);
  // The question uses shown names and paths, while the [W] answer keeps the escapes; a '/' joins
  // up and down only when both exist.
  return "[Q]Current: " + shown(tree.names.at(standing)) + "...\n" + "Move " + shown(movedName) + ", from:\n" +
         shown(pathA) + "\n" + "To:\n" + shown(pathB) + "\n" + "[W]mv " + movedName + "/ " + up +
         (!up.empty() && !down.empty() ? "/" : "") + down + "\n\n";
}

int maxMovingFoldersQuestions() {
  FolderTree tree;
  parseFolderTree(tree, defaultFolderTree(), "\n");
  return 7 * static_cast<int>(tree.names.size());
}

std::string movingFoldersCutLine(int count) {
  return "You asked " + std::to_string(count) + " folder exercises, but their number had to be cut to " +
         std::to_string(maxMovingFoldersQuestions()) + " to avoid repeating questions...";
}

std::string movingFoldersOutput(int count, const DrawSource& draw) {
  FolderTree tree;
  parseFolderTree(tree, defaultFolderTree(), "\n");
  count = std::min(count, maxMovingFoldersQuestions());
  std::string text;
  for (const FolderMove& move : drawFolderMoves(tree, count, draw)) text += folderMoveQuestion(tree, move);
  // Each question ends in a blank line, and this "\n" closes the output, so a count of 0 gives
  // just "\n".
  return text + "\n";
}

}  // namespace qm
