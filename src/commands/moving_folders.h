// "--movingFolders": written-answer questions that ask for the mv command
// moving one folder of the built-in tree into another, the shell standing in
// the moved folder's parent.
//
// Draws from the DrawSource handed in. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "exercises/linux/folder_tree.h"
#include "util/run_random.h"

namespace qm {

/// A folder to move (first) and its destination (second), by folder id.
using FolderMove = std::pair<int, int>;

/// Draws `count` distinct moves from `draw`, or every qualifying
/// one when there are fewer. Both folders are parents of folders drawn among
/// the ids below the last one; the moved one is neither a root nor folder 0,
/// and the destination is neither it, its parent nor inside it.
std::vector<FolderMove> drawFolderMoves(const FolderTree& tree, int count, const DrawSource& draw);

/// The question of one move: where the shell stands, the two paths (blanks
/// shown plainly) and the "[W]mv" answer (escapes kept, a relative path that
/// climbs to the folder both paths share and descends from there).
std::string folderMoveQuestion(const FolderTree& tree, const FolderMove& move);

/// The most questions the command asks: seven per folder of the built-in tree.
int maxMovingFoldersQuestions();

/// "You asked <count> folder exercises, but their number had to be cut to
/// <max> to avoid repeating questions...": what the command says on standard
/// error of a count above maxMovingFoldersQuestions().
std::string movingFoldersCutLine(int count);

/// Everything the command prints on standard output for a question count
/// (cut to maxMovingFoldersQuestions()): the questions and a closing line
/// break.
std::string movingFoldersOutput(int count, const DrawSource& draw);

}  // namespace qm
