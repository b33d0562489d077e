#include "config/options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

constexpr uid_t kOther = 65534;

// What a read says is noted for the run's introduction, in `note`.
class OptionsFile : public ::testing::Test {
 protected:
  std::string note;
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

    testing::internal::CaptureStderr();
    const std::string text = readOptionsFile(path, note);
    const std::string said = testing::internal::GetCapturedStderr();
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
  testing::internal::CaptureStderr();
  EXPECT_EQ(readOptionsFile(dir.file("missing"), note), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(readOptionsFile(dir.file("folder"), note), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The options file \"" + dir.file("folder") + "\" was ignored, as it isn't a regular file...\n");
}

// The options as one text: "--name=value" for each.
std::string fileOptionsShape(const CommandLine& options) {
  std::string text;
  for (const std::string& name : options.optionNames())
    for (const std::string& value : options.values(name)) text += name + "=" + value + " ";
  return text;
}

// One option a line, without a value of its own: any other line is named,
// with why, and passed over; the others still count.
TEST_F(OptionsFile, OneOptionALineAndEveryOtherLineNamed) {
  const std::string text =
      "\xEF\xBB\xBF--retryOff\r\n"
      "\n"
      "# the class of 10B\n"
      "  --terminal 0\t\n"
      "--exmMode\n"
      "--students list.txt\n"
      "--password\n"
      "--examMode --shuffleOptionsOff\n"
      "exam.txt\n"
      "--exportToCSV\n"
      "--help";
  testing::internal::CaptureStderr();
  const CommandLine options = optionsInFile(".QMargs.cfg", text, note);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fileOptionsShape(options), "--exportToCSV= --help= --retryOff= --terminal=0 ");
  const std::string passedOver = "The options file \".QMargs.cfg\", line ";
  const std::string expected =
      passedOver + "5, was passed over: unknown option --exmMode; did you mean --examMode?\n" +
      passedOver + "6, was passed over: \"--students list.txt\" is not one option without a value\n" +
      passedOver + "7, was passed over: option --password needs a value\n" +
      passedOver + "8, was passed over: \"--examMode --shuffleOptionsOff\" is not one option without a value\n" +
      passedOver + "9, was passed over: \"exam.txt\" is not one option without a value\n";
  EXPECT_EQ(said, expected);
  EXPECT_EQ(note, expected);  // repeated in a run's introduction
}

// The command line wins: a file's option that it gives too is passed over.
TEST_F(OptionsFile, TheCommandLineWins) {
  testing::internal::CaptureStderr();
  const CommandLine file = optionsInFile(".QMargs.cfg", "--examMode\n--retryOff\n--terminal\n", note);
  testing::internal::GetCapturedStderr();
  const CommandLineParse given = parseCommandLine({"--examMode", "0", "exam.txt", "--terminal=0"});
  const CommandLine merged = withOptionsFile(given.commandLine, file);
  EXPECT_EQ(fileOptionsShape(merged), "--examMode=0 --retryOff= --terminal=0 ");
  EXPECT_EQ(merged.operands(), std::vector<std::string>{"exam.txt"});
  EXPECT_FALSE(withOptionsFile(CommandLine(), file).empty());  // its options count as arguments
}

}  // namespace
}  // namespace qm
