/*
 * Tests the file helpers against real files in a folder made by qmtest::TempDir for each test. The
 * checks cover byte-exact reads and writes, reads that must give nothing back (folders, devices,
 * FIFOs, missing paths), readFileChecked driven by a table of paths and demands, failed writes
 * that must keep the old copy, and fittedName against the file name limit.
 */
#include "util/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>


#include "support/temp_dir.h"

namespace qm {
namespace {

TEST(Files, ReadsWritesAndTellsWhatExists) {
  qmtest::TempDir dir;
  const std::string path = dir.file("a.txt");
  // The length is given because the bytes hold a NUL, which would otherwise end the string after
  // "x". CR LF and a byte above 127 show that nothing is translated.
  std::string bytes("x\0y\r\n\xFF", 6);
  ASSERT_TRUE(writeStringToFile(path, bytes));
  EXPECT_EQ(readFileToString(path), bytes);
  // readFileToBytes appends. The 7 already there stays first and the six bytes read follow, so the
  // size is 7 and the last byte is 0xFF.
  std::vector<unsigned char> list = {7};
  readFileToBytes(path, list);
  EXPECT_EQ(list.size(), 7u);
  EXPECT_EQ(list[0], 7);
  EXPECT_EQ(list[6], 0xFF);

  EXPECT_TRUE(fileExists(path));
  EXPECT_TRUE(fileExists(dir.path()));  // folders exist too
  EXPECT_FALSE(fileExists(dir.file("missing")));
  EXPECT_TRUE(isRegularFile(path));
  EXPECT_FALSE(isRegularFile(dir.path()));
}

TEST(Files, FoldersDevicesAndMissingFilesReadAsEmpty) {
  qmtest::TempDir dir;
  EXPECT_EQ(readFileToString(dir.path()), "");
  EXPECT_EQ(readFileToString(dir.file("missing")), "");
  // /dev/zero never ends, so an empty result shows the device is refused rather than read.
  EXPECT_EQ(readFileToString("/dev/zero"), "");
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(readFileToString(fifo), "");  // no writer: must not wait for one
  // A failed read leaves the vector as it was, with nothing appended and nothing cleared.
  std::vector<unsigned char> list = {1, 2};
  readFileToBytes(dir.path(), list);
  readFileToBytes(dir.file("missing"), list);
  EXPECT_EQ(list, (std::vector<unsigned char>{1, 2}));
}

TEST(Files, CheckedReadSaysWhatIsThereAndWhose) {
  qmtest::TempDir dir;
  const std::string file = dir.write("a.txt", "text");
  const std::string link = dir.file("link");
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  using State = FileCheck::State;
  FileDemands noLinks;
  noLinks.followLinks = false;
  FileDemands ownOnly;
  ownOnly.ownedByUserOrRoot = true;
  FileDemands upTo4, upTo3;
  upTo4.maxBytes = 4;
  upTo3.maxBytes = 3;
  const std::string others = dir.write("others", "text");
  // The file gets another owner only when the test runs as root and chown succeeds. Otherwise the
  // ownership case expects an ordinary read.
  const bool otherOwner = geteuid() == 0 && ::chown(others.c_str(), 65534, 65534) == 0;
  const struct {
    std::string path;
    FileDemands demands;
    State state;
    int error;
    std::string content;
  } cases[] = {
      {file, {}, State::kRead, 0, "text"},
      {link, {}, State::kRead, 0, "text"},
      {link, noLinks, State::kNotRegular, ELOOP, ""},
      {dir.path(), {}, State::kNotRegular, 0, ""},
      {fifo, {}, State::kNotRegular, 0, ""},  // never waits for a writer
      {dir.file("missing"), {}, State::kMissing, ENOENT, ""},
      {file + "/below", {}, State::kUnreadable, ENOTDIR, ""},
      {file, ownOnly, State::kRead, 0, "text"},
      {others, ownOnly, otherOwner ? State::kOtherOwner : State::kRead, 0, otherOwner ? "" : "text"},
      {file, upTo4, State::kRead, 0, "text"},
      {file, upTo3, State::kTooLarge, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Starting from "old" shows that any result other than kRead leaves the content empty rather
    // than untouched.
    std::string content = "old";
    const FileCheck check = readFileChecked(c.path, content, c.demands);
    EXPECT_EQ(check.state, c.state);
    EXPECT_EQ(check.error, c.error);
    EXPECT_EQ(content, c.content);
    if (c.state == State::kRead) {
      EXPECT_EQ(check.owner, geteuid());
    }
  }
}

TEST(Files, FailedWritesAreReportedAndKeepTheOldCopy) {
  qmtest::TempDir dir;
  EXPECT_FALSE(writeStringToFile(dir.path(), "x"));  // a folder
  EXPECT_FALSE(writeStringToFile(dir.file("no/such/folder"), "x"));

  const std::string report = dir.write("report", "old");
  ASSERT_TRUE(replaceFileContents(report, "new"));
  EXPECT_EQ(readFileToString(report), "new");

  if (geteuid() != 0) {  // root writes into read-only folders anyway
    // With the folder read-only, no new entry can be made beside the report, so the replacement
    // fails and "new" stays.
    chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(replaceFileContents(report, "lost"));
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(readFileToString(report), "new");
  }
  EXPECT_FALSE(replaceFileContents(dir.file("no/such/folder/x"), "x"));
  EXPECT_EQ(dir.entryCount(), 1u);  // no temporary file left behind
}

// A name made beside a file whose own name may be as long as a name can be:
// the own name is cut, never in a character, never a folder of the path.
TEST(Files, FittedNamesFitAFileName) {
  // These cases take the limit as 255 bytes, since 250 'e' plus ".tmp1" fill it exactly.
  const std::string longest(kMaxFileNameBytes, 'e');
  const std::string accented = std::string(250, 'e') + "\xC3\xA9\xC3\xA9";  // 254 bytes, "é" twice at the end
  const struct {
    std::string path, ending;
    size_t reserve;
    std::string fitted;
  } cases[] = {
      {"exam.txt", ".tmp123", 0, "exam.txt.tmp123"},
      {"dir/exam.txt", ".qm", 8, "dir/exam.txt.qm"},
      {longest, ".tmp1", 0, std::string(250, 'e') + ".tmp1"},
      {"a/b/" + longest, ".qm", 2, "a/b/" + std::string(250, 'e') + ".qm"},
      {accented, ".x", 0, std::string(250, 'e') + "\xC3\xA9" + ".x"},
      {accented, ".xy", 0, std::string(250, 'e') + "\xC3\xA9" + ".xy"},
      {accented, ".xyz", 0, std::string(250, 'e') + ".xyz"},
  };
  // For accented (254 bytes), ".x" would need 256, so one two-byte é goes, leaving 254. With ".xy"
  // that fits 255 exactly. With ".xyz" one more byte must go, and a character may not be cut, so
  // both é go, leaving 254.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 20) + c.ending);
    const std::string fitted = fittedName(c.path, c.ending, c.reserve);
    EXPECT_EQ(fitted, c.fitted);
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole name is taken.
    const std::string name = fitted.substr(fitted.rfind('/') + 1);
    EXPECT_LE(name.size() + c.reserve, kMaxFileNameBytes);
  }
}

TEST(Files, FullDeviceWriteFails) {
  // Every write to /dev/full fails for lack of space, so the failure must reach the return value.
  if (!fileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_FALSE(writeStringToFile("/dev/full", "x"));
}

}  // namespace
}  // namespace qm
