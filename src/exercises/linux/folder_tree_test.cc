/*
 * Tests parseFolderTree, listFolderPaths and folderPath on the built-in tree and on a table of
 * small texts covering line ends, blank and tab-only lines, tabs inside names and uneven
 * indenting. describe prints every folder with its parent's name in id order, so a whole small
 * tree compares as one string, and folderTreeDisagreement checks the maps after each parse.
 */
#include "exercises/linux/folder_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "exercises/linux/default_folder_tree.h"
#include "support/linux_exercises.h"
#include "util/text.h"

namespace qm {
namespace {

using qmtest::builtInFolderTree;
using qmtest::folderId;
using qmtest::folderTreeDisagreement;

// "name<parent name>" per folder in id order; "-" for a root.
std::string describe(const FolderTree& tree) {
  std::string text;
  // Relies on ids running from 0 without gaps; at throws on a missing id.
  for (int id = 0; id < static_cast<int>(tree.names.size()); ++id) {
    const int parent = tree.parents.at(id);
    if (!text.empty()) text += ' ';
    text += tree.names.at(id) + "<" + (parent < 0 ? "-" : tree.names.at(parent)) + ">";
  }
  return text;
}

TEST(FolderTree, BuiltInTreeHasNinetyOneFoldersUnderOneRoot) {
  const FolderTree tree = builtInFolderTree();
  EXPECT_EQ(tree.names.size(), 91u);
  // -1 here means no folder has that name.
  EXPECT_EQ(folderId(tree, "Ark"), -1);
  EXPECT_EQ(tree.names.at(0), "GNU-Linux");
  EXPECT_EQ(tree.parents.at(0), -1);
  EXPECT_EQ(tree.children.at(-1), std::vector<int>{0});
  EXPECT_EQ(tree.children.at(0).size(), 19u);
  EXPECT_EQ(tree.names.at(90), "dyne:bolic");
  EXPECT_EQ(tree.names.at(folderId(tree, "Red\\ Hat")), "Red\\ Hat");
  size_t withChildren = 0;
  // The bool adds 0 or 1, and key -1 is skipped because it is the roots list, not a folder.
  for (const auto& [id, list] : tree.children) withChildren += id >= 0 && !list.empty();
  EXPECT_EQ(withChildren, 28u);
  const std::vector<int>& chain = tree.ancestors.at(folderId(tree, "openSUSE"));
  std::vector<std::string> names;
  for (int id : chain) names.push_back(tree.names.at(id));
  EXPECT_EQ(names, (std::vector<std::string>{"SUSE", "SuSE", "S.u.S.E", "Slackware", "SLS", "MCC\\ Interim",
                                             "GNU-Linux"}));
  EXPECT_EQ(tree.ancestors.count(0), 0u);
  EXPECT_EQ(folderTreeDisagreement(tree), "");
}

TEST(FolderTree, ParsesLinesAsTheyEnd) {
  struct Case {
    const char* what;
    std::string text;
    std::string folders;
  };
  // Last case traced: E at three tabs finds A and D still open, C having been popped when D came,
  // so E joins D.
  const Case cases[] = {
      {"empty text", "", ""},
      {"a last line without a line break is not read", "A\n\tB\n\tC", "A<-> B<A>"},
      {"empty and tab-only lines take no id", "A\n\n\tB\n\t\t\n\t\tC\n\n\tD\n", "A<-> B<A> C<B> D<A>"},
      {"carriage returns end lines too", "A\r\n\tB\r\tC\r\n", "A<-> B<A> C<A>"},
      {"blanks belong to the name", " A \n\tB\\ C\n", " A <-> B\\ C< A >"},
      {"a tab anywhere counts", "R\na\tb\n", "R<-> ab<R>"},
      {"siblings and a climb back", "A\n\tB\n\t\tC\n\tD\n\t\tE\nF\n", "A<-> B<A> C<B> D<A> E<D> F<->"},
      {"an indented first line is a root", "\t\tA\n\t\t\tB\n", "A<-> B<A>"},
      {"a line two levels deeper joins the line before", "A\n\t\t\tB\n\t\t\t\tC\n\t\tD\n", "A<-> B<A> C<B> D<A>"},
      {"never a folder of an earlier branch", "A\n\tB\n\t\tC\n\tD\n\t\t\tE\n", "A<-> B<A> C<B> D<A> E<D>"},
  };
  for (const Case& c : cases) {
    FolderTree tree;
    parseFolderTree(tree, c.text, "\n");
    EXPECT_EQ(describe(tree), c.folders) << c.what;
    EXPECT_EQ(folderTreeDisagreement(tree), "") << c.what;
  }
}

TEST(FolderTree, CarriageReturnLineEndsGiveTheSameBuiltInTree) {
  std::string text = defaultFolderTree();
  // Every line then ends in \r\n, which parsing must normalise back to the same tree.
  replaceAll(text, "\n", "\r\n");
  FolderTree tree;
  parseFolderTree(tree, text, "\n");
  EXPECT_EQ(describe(tree), describe(builtInFolderTree()));
}

TEST(FolderTree, ListsPathsRootFirstSiblingsInByteOrder) {
  const FolderTree tree = builtInFolderTree();
  std::vector<std::string> paths;
  listFolderPaths(paths, tree);
  ASSERT_EQ(paths.size(), 91u);
  const std::vector<std::string> first(paths.begin(), paths.begin() + 7);
  // Byte order puts uppercase before lowercase: DLD-Delix precedes Debian because L sorts before
  // e, and dyne:bolic comes last.
  EXPECT_EQ(first, (std::vector<std::string>{"GNU-Linux/", "GNU-Linux/Beehive/", "GNU-Linux/CRUX/",
                                             "GNU-Linux/CRUX/Arch/", "GNU-Linux/DLD-Delix/", "GNU-Linux/Debian/",
                                             "GNU-Linux/Debian/Astaro/"}));
  EXPECT_EQ(paths.back(), "GNU-Linux/dyne:bolic/");
  // Each single folderPath must also appear somewhere in the full listing.
  for (int id = 0; id < 91; ++id) EXPECT_NE(std::find(paths.begin(), paths.end(), folderPath(tree, id)), paths.end());
  EXPECT_EQ(folderPath(tree, folderId(tree, "Ubuntu")), "GNU-Linux/Debian/Ubuntu/");
  EXPECT_EQ(folderPath(tree, folderId(tree, "openSUSE")),
            "GNU-Linux/MCC\\ Interim/SLS/Slackware/S.u.S.E/SuSE/SUSE/openSUSE/");
}

TEST(FolderTree, SiblingsOfOneNameAreAllListedWithTheirSubtrees) {
  FolderTree tree;
  // Two X siblings under R are both listed with their own subtrees, the first read first, so R/X/
  // appears twice; Q precedes R.
  parseFolderTree(tree, "R\n\tX\n\t\tfirst\n\tB\n\tX\n\t\tsecond\nQ\n", "\n");
  std::vector<std::string> paths;
  listFolderPaths(paths, tree);
  EXPECT_EQ(paths, (std::vector<std::string>{"Q/", "R/", "R/B/", "R/X/", "R/X/first/", "R/X/", "R/X/second/"}));
}

TEST(FolderTree, AnEmptyTreeListsNothing) {
  FolderTree tree;
  // Only a blank and a tab-only line, so no folder is made and nothing is appended.
  parseFolderTree(tree, "\n\t\n", "\n");
  std::vector<std::string> paths{"kept"};
  listFolderPaths(paths, tree);
  EXPECT_EQ(paths, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace qm
