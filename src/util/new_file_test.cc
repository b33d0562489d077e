/*
 * Checks where numberedName puts the number and how writeNewFile walks past taken names. Each
 * writeNewFile case runs once for each NameClaim way, and then checks the folder's listing, so no
 * temporary file is left and no planted file changes.
 */
#include "util/new_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

using qmtest::namesIn;

TEST(NewFileTest, NumberedNamesGoBeforeTheExtension) {
  const struct {
    const char* path;
    int n;
    const char* name;
  } cases[] = {
      {"ScreenShot_2026-12-16_101500.png", 1, "ScreenShot_2026-12-16_101500.png"},
      {"ScreenShot_2026-12-16_101500.png", 2, "ScreenShot_2026-12-16_101500-2.png"},
      {"shots/ScreenShot_1.bmp", 12, "shots/ScreenShot_1-12.bmp"},
      {"shots.d/shot", 3, "shots.d/shot-3"},
      {".hidden", 2, ".hidden-2"},
      {"a.tar.gz", 2, "a.tar-2.gz"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberedName(c.path, c.n), c.name) << c.path << " " << c.n;
}

// Without hard links (FAT sticks, shares) the names are held the other way
// and the outcome is the same.
class WriteNewFileTest : public ::testing::TestWithParam<bool> {
 protected:
  // True forces the placeholder way, so both paths run even on a file system with hard links.
  NameClaim nameClaim() const { return GetParam() ? NameClaim::kPlaceholderOnly : NameClaim::kHardLinkFirst; }
  qmtest::TempDir dir;
};

TEST_P(WriteNewFileTest, TakenNamesGiveWayToTheNextFreeOne) {
  const std::string path = dir.file("shot.png");
  const std::string theirs = dir.write("theirs", "theirs");
  // A link to another file and a FIFO take the first two names; neither may be followed or opened,
  // so the content lands at the third.
  ASSERT_EQ(::symlink(theirs.c_str(), path.c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("shot-2.png").c_str(), 0666), 0);
  const NewFile file = writeNewFile(path, "picture", 0644, nameClaim());
  EXPECT_TRUE(file.written);
  EXPECT_EQ(file.name, dir.file("shot-3.png"));
  EXPECT_EQ(readFileToString(file.name), "picture");
  EXPECT_EQ(readFileToString(theirs), "theirs");
  // No temporary file left behind.
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"shot-2.png", "shot-3.png", "shot.png", "theirs"}));
}

TEST_P(WriteNewFileTest, AFolderThatTakesNothingIsSaid) {
  // The staging file cannot be made in a missing folder, so the StagedFile's own error comes back
  // before any name is tried.
  const NewFile file = writeNewFile(dir.file("gone/shot.png"), "picture", 0644, nameClaim());
  EXPECT_FALSE(file.written);
  EXPECT_EQ(file.name, dir.file("gone/shot.png"));
  EXPECT_EQ(file.error, ENOENT);
}

TEST_P(WriteNewFileTest, EveryNameTakenIsAFailure) {
  const std::string path = dir.file("shot");
  // All kNewFileNames names are filled, so the loop runs out and reports EEXIST; the count
  // afterwards shows nothing was added.
  for (int n = 1; n <= kNewFileNames; ++n) ASSERT_TRUE(writeStringToFile(numberedName(path, n), ""));
  const NewFile file = writeNewFile(path, "picture", 0644, nameClaim());
  EXPECT_FALSE(file.written);
  EXPECT_EQ(file.error, EEXIST);
  EXPECT_EQ(namesIn(dir.path()).size(), static_cast<size_t>(kNewFileNames));
}

INSTANTIATE_TEST_SUITE_P(HardLinks, WriteNewFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithoutHardLinks" : "WithHardLinks"; });

}  // namespace
}  // namespace qm
