/*
 * Tests FileInPieces: reading a byte range, its size, and the reason it gives when it cannot read.
 * A read past the end, or a file grown or written over after opening, gives "it changed while it
 * was read". Missing paths, directories and pipes give size 0 and a reason of their own.
 */
#include "security/file_in_pieces.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace qm {
namespace {

TEST(FileInPieces, ReadsWhereAskedAndNamesWhatItCannotRead) {
  qmtest::TempDir dir;
  const FileInPieces file(dir.write("exam.txt", "0123456789"));
  char out[4] = {};
  ASSERT_TRUE(file.read(3, 4, out));
  EXPECT_EQ(std::string(out, 4), "3456");
  EXPECT_EQ(file.size(), 10u);
  EXPECT_TRUE(file.endsWhereItDid());
  EXPECT_EQ(file.whyUnreadable(), "");
  // Bytes 8 to 11 run past the 10-byte end, so the reason becomes the change message.
  EXPECT_FALSE(file.read(8, 4, out));  // past the end
  EXPECT_EQ(file.whyUnreadable(), "it changed while it was read");

  // A named pipe is a path that exists but is no regular file.
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const struct {
    std::string name, why;
  } cases[] = {
      {dir.file("missing"), "No such file or directory"},
      {dir.path(), "Is a directory"},
      {dir.file("pipe"), "it isn't a regular file"},
  };
  for (const auto& c : cases) {
    const FileInPieces unreadable(c.name);
    EXPECT_EQ(unreadable.size(), 0u) << c.name;
    EXPECT_EQ(unreadable.whyUnreadable(), c.why) << c.name;
    EXPECT_FALSE(unreadable.endsWhereItDid()) << c.name;
  }
}

// What was read is one state of the file: a file that grew, or was written
// over since it was opened, says so.
TEST(FileInPieces, AFileWrittenWhileItIsReadIsSeen) {
  qmtest::TempDir dir;
  const std::string path = dir.write("exam.txt", "[Q]Question[1]yes");
  // An old modification time lets the rewrite below change it, even within the same second.
  const timespec before[2] = {{1'000'000, 0}, {1'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), before, 0), 0);
  {
    const FileInPieces file(path);
    dir.write("exam.txt", "[Q]Question[1]yes!");  // grown
    EXPECT_FALSE(file.endsWhereItDid());
    EXPECT_EQ(file.whyUnreadable(), "it changed while it was read");
  }
  // Set back again, so a same-size rewrite shows only in its time.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), before, 0), 0);
  {
    const FileInPieces file(path);
    dir.write("exam.txt", "[Q]Question[1]no!!");  // the same size, written over
    EXPECT_FALSE(file.endsWhereItDid());
  }
  {
    // Opened after the last write, nothing has changed since.
    const FileInPieces file(path);
    EXPECT_TRUE(file.endsWhereItDid());
  }
}

}  // namespace
}  // namespace qm
