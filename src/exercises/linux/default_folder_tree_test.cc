/*
 * Checks the tree text's length, its line count, its indentation at several depths and its
 * unterminated last line, and that rebuilding leaves the text equal.
 */
#include "exercises/linux/default_folder_tree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

TEST(DefaultFolderTree, IsTheNinetyTwoLineTextWithoutAFinalLineBreak) {
  const std::string& text = defaultFolderTree();
  EXPECT_EQ(text.size(), 992u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 91);
  EXPECT_EQ(text.rfind("GNU-Linux\n\tDebian\n\t\tLibranet\n", 0), 0u);
  EXPECT_NE(text.find("\n\t\t\t\t\t\t\topenSUSE\n"), std::string::npos);
  EXPECT_NE(text.find("\n\t\t\tDamn\\ Small\\ Linux\n"), std::string::npos);
  // Seventeen characters: the depth-one lines dyne:bolic and Ark, with nothing after Ark.
  EXPECT_EQ(text.substr(text.size() - 17), "\n\tdyne:bolic\n\tArk");
}

TEST(DefaultFolderTree, BuildingAgainChangesNothing) {
  const std::string before = defaultFolderTree();
  initDefaultFolderTree();
  EXPECT_EQ(defaultFolderTree(), before);
}

}  // namespace
}  // namespace qm
