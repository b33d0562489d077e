/*
 * Exercises StagedFile under both NameClaim ways, each test once with hard links tried first and
 * once with placeholders only. The tests plant things at a name, claim, release, finish, replace
 * and run the signal cleanup, then compare the folder's listing, so every test also checks that no
 * staging or placeholder file is left behind.
 */
#include "util/staged_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

using qmtest::namesIn;

class StagedFileTest : public ::testing::TestWithParam<bool> {
 protected:
  // Without hard links (FAT sticks, shares) a name is held by a placeholder.
  NameClaim nameClaim() const { return GetParam() ? NameClaim::kPlaceholderOnly : NameClaim::kHardLinkFirst; }
  qmtest::TempDir dir;
};

// Each case puts something at the name first; only a free name is taken, and
// what was there stays as it was.
TEST_P(StagedFileTest, TakesOnlyAFreeNameAndNeverShowsAPartOfTheContent) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> plant;
    StagedFile::Claim claim;
  } cases[] = {
      {"nothing", [](const std::string&) {}, StagedFile::Claim::kDone},
      {"a file", [](const std::string& at) { writeStringToFile(at, "theirs"); }, StagedFile::Claim::kTaken},
      {"a folder", [](const std::string& at) { ::mkdir(at.c_str(), 0700); }, StagedFile::Claim::kTaken},
      {"a dangling link", [&](const std::string& at) { ::symlink(dir.file("target").c_str(), at.c_str()); },
       StagedFile::Claim::kTaken},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, so the name count sees only this case's planted thing and its
    // staging file.
    const std::string folder = dir.file(std::to_string(n++));
    ::mkdir(folder.c_str(), 0700);
    const std::string name = folder + "/report";
    c.plant(name);
    {
      StagedFile staged(name, "the whole report", 0644, nameClaim());
      ASSERT_TRUE(staged.ok());
      // After construction the folder holds the staging file, plus the planted thing when there is
      // one; a folder and a dangling link count as well.
      EXPECT_EQ(namesIn(folder).size(), c.claim == StagedFile::Claim::kTaken ? 2u : 1u);
      ASSERT_EQ(staged.claim(name), c.claim);
      if (c.claim == StagedFile::Claim::kDone) {
        EXPECT_TRUE(staged.finish());
        EXPECT_EQ(readFileToString(name), "the whole report");
        FileIdentity there;
        ASSERT_TRUE(regularFileIdentity(name, there));
        EXPECT_EQ(there, staged.identity());
      }
    }
    // The StagedFile's scope has closed, so its destructor removed the staging file; only the
    // planted thing or the finished report remains.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"report"});  // no temporary file left
    if (std::string(c.name) == "a file") {
      EXPECT_EQ(readFileToString(name), "theirs");
    }
  }
  // The dangling link was never followed, so its target was never created.
  EXPECT_FALSE(fileExists(dir.file("target")));
}

TEST_P(StagedFileTest, AReleasedOrUnfinishedClaimLeavesNothing) {
  const std::string name = dir.file("report");
  {
    StagedFile staged(name, "text", 0644, nameClaim());
    ASSERT_EQ(staged.claim(name), StagedFile::Claim::kDone);
    staged.release();
    EXPECT_FALSE(fileExists(name));
    // Claiming again after a release shows the name was really freed; the destructor then removes
    // both the unfinished claim and the staging file.
    ASSERT_EQ(staged.claim(name), StagedFile::Claim::kDone);
  }
  EXPECT_TRUE(namesIn(dir.path()).empty());

  // A missing folder fails at construction, so ok() is false.
  StagedFile nowhere(dir.file("no/such/folder/report"), "text", 0644, nameClaim());
  EXPECT_FALSE(nowhere.ok());
}

// What a signal that ends the program removes: the temporary names, and an
// empty file that holds a claimed name; never a file that took its name.
TEST_P(StagedFileTest, ASignalsEndingRemovesWhatIsStillStaged) {
  StagedFile done(dir.file("done"), "whole", 0600, nameClaim());
  ASSERT_EQ(done.claim(dir.file("done.report")), StagedFile::Claim::kDone);
  ASSERT_TRUE(done.finish());
  StagedFile claimed(dir.file("claimed"), "whole", 0600, nameClaim());
  ASSERT_EQ(claimed.claim(dir.file("claimed.report")), StagedFile::Claim::kDone);
  StagedFile written(dir.file("written"), "whole", 0600, nameClaim());
  ASSERT_TRUE(written.ok());
  // Called directly instead of by a signal. It unlinks each remembered name: the staging files of
  // claimed and written and, without hard links, claimed's placeholder; done's names were
  // forgotten by finish().
  removeStagedFilesNow();
  const std::vector<std::string> left = namesIn(dir.path());
  // With hard links a claimed name already holds the whole content.
  if (GetParam())
    EXPECT_EQ(left, std::vector<std::string>{"done.report"});
  else
    EXPECT_EQ(left, (std::vector<std::string>{"claimed.report", "done.report"}));
  EXPECT_EQ(readFileToString(dir.file("done.report")), "whole");
}

TEST_P(StagedFileTest, CreatedWithTheModeAskedLessTheUmask) {
  // A umask of 027 clears group write and every other bit: 0666 becomes 0640, and 0600 stays 0600.
  const mode_t saved = ::umask(027);
  for (const mode_t mode : {mode_t{0600}, mode_t{0666}}) {
    const std::string name = dir.file("report" + std::to_string(mode));
    StagedFile staged(name, "text", mode, nameClaim());
    ASSERT_EQ(staged.claim(name), StagedFile::Claim::kDone);
    ASSERT_TRUE(staged.finish());
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode & ~mode_t{027}) << std::oct << mode;
  }
  ::umask(saved);
}

TEST_P(StagedFileTest, ReplacesOnlyTheFileItPutThere) {
  const std::string name = dir.file("report");
  FileIdentity own;
  {
    StagedFile first(name, "first", 0644, nameClaim());
    ASSERT_EQ(first.claim(name), StagedFile::Claim::kDone);
    ASSERT_TRUE(first.finish());
    own = first.identity();
  }
  {
    StagedFile second(name, "second", 0644, nameClaim());
    // The second file is never claimed; replaceOwn renames its staging file straight over the file
    // whose identity matches own.
    ASSERT_TRUE(second.replaceOwn(name, own));
    EXPECT_EQ(readFileToString(name), "second");
    own = second.identity();
  }

  // Someone else's file, or a link, now at the name: left alone.
  const std::string theirs = dir.write("theirs", "theirs");
  for (const bool link : {false, true}) {
    // A planted regular file gets a new identity, and a link is not a regular file, so neither
    // matches own.
    std::filesystem::remove(name);
    if (link)
      ASSERT_EQ(::symlink(theirs.c_str(), name.c_str()), 0);
    else
      ASSERT_TRUE(writeStringToFile(name, "planted"));
    StagedFile third(name, "third", 0644, nameClaim());
    EXPECT_FALSE(third.replaceOwn(name, own)) << link;
    EXPECT_EQ(readFileToString(name), link ? "theirs" : "planted");
  }
  EXPECT_EQ(readFileToString(theirs), "theirs");
  // The failed replaceOwn calls left their staging files to the destructors, which removed them.
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"report", "theirs"}));
}

INSTANTIATE_TEST_SUITE_P(HardLinks, StagedFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithoutHardLinks" : "WithHardLinks"; });

}  // namespace
}  // namespace qm
