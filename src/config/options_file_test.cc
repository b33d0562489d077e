#include "config/options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

constexpr uid_t kOther = 65534;

// What a read says is noted for the run's introduction; no note is left to
// a later test.
class OptionsFile : public ::testing::Test {
 protected:
  void TearDown() override { clearOptionsFileNote(); }
};

TEST_F(OptionsFile, CountsOnlyAsARegularFileOfTheUserOrRoot) {
  const struct {
    const char* name;
    bool otherOwner;  // needs root to set up
    bool link;        // a link to an own file, owned by the user or another
    std::string said;
    bool counts;
  } cases[] = {
      {"own file", false, false, "", true},
      {"another user's file", true, false, "belongs to another user (", false},
      {"own link", false, true, "isn't a regular file...\n", false},
      {"another user's link", true, true, "isn't a regular file...\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.otherOwner && ::geteuid() != 0) continue;  // only root can give a file away
    qmtest::TempDir dir;
    const std::string path = dir.file(kOptionsFileName);
    const std::string target = dir.write("flags", "--exportToCSV\n");
    if (c.link) {
      ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    } else {
      ASSERT_TRUE(writeStringToFile(path, "--exportToCSV\n"));
    }
    if (c.otherOwner) {
      ASSERT_EQ(::lchown(path.c_str(), kOther, kOther), 0);
    }

    testing::internal::CaptureStdout();
    const std::string text = readOptionsFile(path);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text, c.counts ? "--exportToCSV\n" : "");
    if (c.said.empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_TRUE(said.starts_with("The options file \"" + path + "\" was ignored, as it " + c.said)) << said;
    }
  }
}

TEST_F(OptionsFile, AMissingFileIsNoFileAndAFolderIsIgnored) {
  qmtest::TempDir dir;
  testing::internal::CaptureStdout();
  EXPECT_EQ(readOptionsFile(dir.file("missing")), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(readOptionsFile(dir.file("folder")), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The options file \"" + dir.file("folder") + "\" was ignored, as it isn't a regular file...\n");
}

}  // namespace
}  // namespace qm
