#include "commands/plain_question_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"
#include "util/text_encoding.h"

namespace qm {
namespace {

constexpr size_t kReadPiece = size_t{1} << 18;

// What the whole file gives: the block ConfigSection reads from its text
// (less a UTF-8 byte-order mark), and the text after it.
ConfigSection wholeFileBlock(std::string text) {
  dropUtf8ByteOrderMark(text);
  return ConfigSection(text);
}

// Read a piece at a time, a file gives the block and the rest that the whole
// file gives, with the rewritten block in front of that rest: blocks closed
// or not, at the start or not, after a byte-order mark, and close tags cut by
// the end of a piece.
TEST(PlainQuestionFile, GivesTheBlockAndTheRestOfTheWholeFile) {
  const std::string questions = "[Q]Which one?[1]a[0]b\n";
  const std::string texts[] = {
      "",
      questions,
      "[CONFIG]examMode=1;retryOff=0[/CONFIG]\n" + questions,
      "[CONFIG]examMode=1\n" + questions,  // never closed
      " [CONFIG]examMode=1[/CONFIG]" + questions,
      "\xEF\xBB\xBF[CONFIG]a=1;b\r\n=2[/CONFIG]" + questions,
      "\xEF\xBB\xBF\xEF\xBB\xBF[CONFIG]a=1[/CONFIG]" + questions,
      "[CONFIG]note=" + std::string(kReadPiece - 17, 'n') + "[/CONFIG][/CONFIG]" + questions,
      "[CONFIG]" + std::string(kReadPiece + 100, 'x') + questions,
  };
  qmtest::TempDir dir;
  for (const std::string& text : texts) {
    const std::string label = ::testing::PrintToString(text.substr(0, 40)) + " " + std::to_string(text.size());
    PlainQuestionFile file(dir.write("exam.txt", text));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(file.open("Encryption failed: ")) << label;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << label;
    const ConfigSection whole = wholeFileBlock(text);
    EXPECT_EQ(file.block().settings, whole.settings) << label;
    EXPECT_EQ(file.block().remainder, "") << label;

    file.useBlock("[CONFIG]x=1;[/CONFIG]");
    std::string read(file.size(), '\0');
    ASSERT_TRUE(file.read(0, read.size(), read.data())) << label;
    EXPECT_TRUE(read == "[CONFIG]x=1;[/CONFIG]" + whole.remainder) << label;
    EXPECT_TRUE(file.unchanged()) << label;
  }
}

// A UTF-16 file, a file with a line that is not UTF-8 (its number counted
// across the pieces) and a file written over while it is read are named.
TEST(PlainQuestionFile, NamesWhatItRefuses) {
  qmtest::TempDir dir;
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("[Q]Which one?")) utf16 += std::string{c, '\0'};
  std::string lines;
  while (lines.size() < kReadPiece - 1) lines += std::string(63, 'a') + "\n";
  lines.resize(kReadPiece - 1);
  const struct {
    std::string text, printed;
  } cases[] = {
      {utf16, "The file provided (" + dir.file("exam.txt") + ") is UTF-16 text: save it as UTF-8 and try again...\n"},
      {"[Q]Caf\xE9?\n", "Line 1 of the file provided (" + dir.file("exam.txt") +
                            ") isn't UTF-8 text: the file must be saved as UTF-8...\n"},
      {lines + "\xC3" + "a\n", "Line 4096 of the file provided (" + dir.file("exam.txt") +
                                   ") isn't UTF-8 text: the file must be saved as UTF-8...\n"},
  };
  for (const auto& c : cases) {
    PlainQuestionFile file(dir.write("exam.txt", c.text));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.open("Encryption failed: "));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
  }

  const std::string path = dir.write("exam.txt", "[Q]Which one?[1]a\n");
  const timespec earlier[2] = {{1'000'000, 0}, {1'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), earlier, 0), 0);
  PlainQuestionFile file(path);
  ASSERT_TRUE(file.open("Encryption failed: "));
  dir.write("exam.txt", "[Q]Which one?[1]b\n");
  EXPECT_FALSE(file.unchanged());
  EXPECT_EQ(file.whyUnreadable(), "it changed while it was read");
}

}  // namespace
}  // namespace qm
