/*
 * Exercises FileReplacement in a TempDir. Pieces and truncation show in written() but reach the
 * path only at commit, and the mode of the replaced file carries over. An object that is not
 * committed leaves no trace. Failures leave the path as it was and no temporary file: a folder at
 * the path, a taken temporary name and a missing folder.
 */
#include "util/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>


#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(FileReplacement, PiecesTakeTheNameOnlyWhenCommitted) {
  qmtest::TempDir dir;
  const std::string path = dir.write("out.txt", "earlier");
  ::chmod(path.c_str(), 0640);
  {
    FileReplacement file(path);
    file.append("first ");
    file.append("second third");
    // "first second third" is 18 bytes; keeping 12 leaves "first second".
    file.truncate(12);  // "first second"
    file.truncate(100);  // beyond the end: nothing changes
    file.append("!");
    EXPECT_EQ(file.written(), "first second!");
    EXPECT_EQ(readFileToString(path), "earlier");
    // The temporary file exists from the first append on.
    EXPECT_EQ(dir.entryCount(), 2u);  // the temporary file beside it
    EXPECT_TRUE(file.commit());
  }
  EXPECT_EQ(readFileToString(path), "first second!");
  // The earlier 0640 is kept because the path held a regular file of the same owner.
  EXPECT_EQ(modeOf(path), 0640u);
  EXPECT_EQ(dir.entryCount(), 1u);

  {
    FileReplacement file(path);
    file.append("abandoned");
  }
  EXPECT_EQ(readFileToString(path), "first second!");
  EXPECT_EQ(dir.entryCount(), 1u);

  FileReplacement empty(dir.file("empty.txt"));
  EXPECT_EQ(empty.written(), "");
  // commit opens the temporary file itself when nothing was appended.
  EXPECT_TRUE(empty.commit());  // nothing appended: an empty file
  EXPECT_TRUE(isRegularFile(dir.file("empty.txt")));
  EXPECT_EQ(readFileToString(dir.file("empty.txt")), "");
}

TEST(FileReplacement, FailuresLeaveThePathAndNoTemporaryFile) {
  qmtest::TempDir dir;
  // A folder with something in it cannot be renamed over.
  ::mkdir(dir.file("folder").c_str(), 0700);
  dir.write("folder/keep", "kept");
  FileReplacement onFolder(dir.file("folder"));
  onFolder.append("text");
  EXPECT_EQ(onFolder.written(), "text");
  // The rename onto a non-empty folder fails; fail() removes the temporary file, so written() then
  // gives nothing.
  EXPECT_FALSE(onFolder.commit());
  EXPECT_EQ(onFolder.written(), std::nullopt);
  EXPECT_EQ(readFileToString(dir.file("folder/keep")), "kept");

  // The temporary name is taken: that file is neither written nor removed.
  const std::string path = dir.write("out.txt", "earlier");
  const std::string taken = dir.write("out.txt.tmp" + std::to_string(::getpid()), "someone else's");
  FileReplacement blocked(path);
  blocked.append("text");
  // The temporary file is opened with O_EXCL, so the taken name makes the first append fail.
  EXPECT_EQ(blocked.written(), std::nullopt);
  EXPECT_FALSE(blocked.commit());
  EXPECT_EQ(readFileToString(path), "earlier");
  EXPECT_EQ(readFileToString(taken), "someone else's");
  ::unlink(taken.c_str());

  FileReplacement nowhere(dir.file("no/such/folder/x"));
  nowhere.append("text");
  EXPECT_FALSE(nowhere.commit());
  // None of the three objects left a temporary file behind.
  EXPECT_EQ(dir.entryCount(), 2u);  // the folder and out.txt
}

}  // namespace
}  // namespace qm
