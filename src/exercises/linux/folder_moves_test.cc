/*
 * Tests applyRandomFolderMoves: scripted draws walk it through each refusal and its stop line, and
 * sixty seeded runs of ninety moves on the built-in tree check that no folder moves twice, that
 * every short run stops with no legal move left, and that folderTreeDisagreement still finds the
 * maps agreeing.
 */
#include "exercises/linux/folder_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/linux_exercises.h"
#include "util/text.h"

namespace qm {
namespace {

using qmtest::builtInFolderTree;
using qmtest::folderId;
using qmtest::folderTreeDisagreement;
using qmtest::ScriptedDraws;
using qmtest::SeededDraws;

std::vector<std::string> ancestorNames(const FolderTree& tree, const std::string& name) {
  std::vector<std::string> names;
  for (int id : tree.ancestors.at(folderId(tree, name))) names.push_back(tree.names.at(id));
  return names;
}

TEST(FolderMoves, MovesUbuntuWithItsSubtreeUnderRedHat) {
  FolderTree tree = builtInFolderTree();
  const int ubuntu = 20, debian = 1, kubuntu = 21, redHat = 41;
  ASSERT_EQ(tree.names.at(ubuntu), "Ubuntu");
  ASSERT_EQ(tree.names.at(redHat), "Red\\ Hat");
  // Refused first: the folder itself, its parent, its own child, and the root
  // (inside whose subtree every folder lies).
  ScriptedDraws draws{ubuntu, ubuntu, ubuntu, debian, ubuntu, kubuntu, 0, 5, ubuntu, redHat};
  std::string text = "#Changes Done: \n";
  applyRandomFolderMoves(1, text, tree, draws);
  EXPECT_EQ(text, "#Changes Done: \n#Ubuntu moved from Debian to Red\\ Hat\n");
  // Ten draws make five pairs: four refused, the last accepted, and nothing is drawn after the
  // single move.
  EXPECT_EQ(draws.remaining(), 0u);
  // Kubuntu did not move itself, but reparentSubtree rebuilt its chain through Ubuntu's new place.
  EXPECT_EQ(ancestorNames(tree, "Kubuntu"), (std::vector<std::string>{"Ubuntu", "Red\\ Hat", "GNU-Linux"}));
  EXPECT_EQ(ancestorNames(tree, "Ubuntu"), (std::vector<std::string>{"Red\\ Hat", "GNU-Linux"}));
  EXPECT_EQ(tree.parents.at(ubuntu), redHat);
  EXPECT_EQ(tree.children.at(redHat).back(), ubuntu);
  EXPECT_EQ(std::count(tree.children.at(debian).begin(), tree.children.at(debian).end(), ubuntu), 0);
  EXPECT_EQ(folderTreeDisagreement(tree), "");
}

TEST(FolderMoves, NoFolderMovesTwice) {
  FolderTree tree = builtInFolderTree();
  const int ubuntu = 20, kubuntu = 21, redHat = 41, caldera = 42;
  // Pairs: Ubuntu to Red Hat is taken; Ubuntu to Caldera is refused since Ubuntu has moved;
  // Kubuntu to Ubuntu is refused since Ubuntu is its parent; Kubuntu to 0, the root, is taken.
  ScriptedDraws draws{ubuntu, redHat, ubuntu, caldera, kubuntu, ubuntu, kubuntu, 0};
  std::string text;
  applyRandomFolderMoves(2, text, tree, draws);
  EXPECT_EQ(text, "#Ubuntu moved from Debian to Red\\ Hat\n#Kubuntu moved from Ubuntu to GNU-Linux\n");
  EXPECT_EQ(folderTreeDisagreement(tree), "");
}

TEST(FolderMoves, NoMoveAskedDrawsNothing) {
  FolderTree tree = builtInFolderTree();
  ScriptedDraws draws{};
  std::string text = "kept";
  applyRandomFolderMoves(0, text, tree, draws);
  // Neither count enters the loop, so no draw is asked for and no stop line is added.
  applyRandomFolderMoves(-4, text, tree, draws);
  EXPECT_EQ(text, "kept");
}

TEST(FolderMoves, TreesWithNothingToMoveSaySo) {
  // Empty text has no folders; a lone root has nowhere to go; for A over B, A's only other folder
  // lies in its subtree and B's is its parent.
  for (const char* text : {"", "A\n", "A\n\tB\n"}) {
    FolderTree tree;
    parseFolderTree(tree, text, "\n");
    ScriptedDraws draws{};
    std::string script;
    applyRandomFolderMoves(3, script, tree, draws);
    EXPECT_EQ(script, "#Only 0 of the 3 folder moves could be made: no folder was left to move...\n") << text;
  }
}

// Whether some folder outside `moved` could still go somewhere.
bool anyMovePossible(const FolderTree& tree, const std::set<int>& moved) {
  // Tries every folder and destination pair directly, so it checks the subtree-size count of
  // anyMoveLeft by a different method.
  for (const auto& [folder, parent] : tree.parents) {
    if (moved.contains(folder)) continue;
    for (const auto& [destination, unused] : tree.parents) {
      // A root has no ancestors entry, so an empty chain is used for it.
      const auto& chain = tree.ancestors.count(destination) ? tree.ancestors.at(destination) : std::vector<int>{};
      if (destination != folder && destination != parent &&
          std::find(chain.begin(), chain.end(), folder) == chain.end())
        return true;
    }
  }
  return false;
}

TEST(FolderMoves, NinetyMovesAlwaysEndWithTheTreeConsistent) {
  int shortRuns = 0, fullRuns = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    SeededDraws draws(seed);
    FolderTree tree = builtInFolderTree();
    std::string script;
    applyRandomFolderMoves(90, script, tree, draws);
    ASSERT_EQ(folderTreeDisagreement(tree), "");

    std::vector<std::string> lines;
    splitByChar(lines, script, '\n');
    // The script ends with a line break, so the split leaves an empty last element.
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    std::set<int> moved;
    for (const std::string& line : lines) {
      const size_t at = line.find(" moved from ");
      if (at == std::string::npos) continue;
      const int folder = folderId(tree, line.substr(1, at - 1));
      // insert reports false for a folder already seen, which would mean it moved a second time.
      ASSERT_TRUE(moved.insert(folder).second) << line;
    }
    if (moved.size() == 90) {
      ++fullRuns;
      EXPECT_EQ(lines.size(), 90u);
    } else {
      ++shortRuns;
      // A short run has one line per move plus the stop line.
      EXPECT_EQ(lines.size(), moved.size() + 1);
      EXPECT_EQ(lines.back(), "#Only " + std::to_string(moved.size()) +
                                  " of the 90 folder moves could be made: no folder was left to move...");
      EXPECT_FALSE(anyMovePossible(tree, moved));
    }
  }
  // Both endings occur among these seeds.
  EXPECT_GT(shortRuns, 0);
  EXPECT_GT(fullRuns, 0);
}

}  // namespace
}  // namespace qm
