// "--exportToCSV" run as the real program on the fixture installation
// settings: what it refuses to hand out, and option numbers at the int limit.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::runQuizmill;
using qmtest::TempDir;

const std::string kExam = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n\n[Q]List files\n[W]ls\n";
const std::string kRefused = "You are not allowed to decrypt this file...\n";

// A refused export ends with status 1.
qmtest::RunResult run(const TempDir& dir, const std::vector<std::string>& args, int status = 0) {
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  auto result = runQuizmill(args, options);
  EXPECT_EQ(result.exitStatus, status) << ::testing::PrintToString(args);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.err, "");
  return result;
}

TEST(CsvExportCommandLine, FileMarkedNotDecryptableIsNotExported) {
  TempDir dir;
  dir.write("exam.txt", kExam);
  for (const bool notDecryptable : {true, false}) {
    SCOPED_TRACE(notDecryptable ? "not decryptable" : "decryptable");
    std::vector<std::string> encipher = {"--encryptFile", "exam.txt"};
    if (notDecryptable) encipher.push_back("--notDecryptable");
    run(dir, encipher);
    std::filesystem::remove(dir.file("key.csv"));

    const int refused = notDecryptable ? 1 : 0;
    const std::string decipherOut = run(dir, {"--decryptFile", "exam.txt.qm"}, refused).out;
    auto result = run(dir, {"exam.txt.qm", "--exportToCSV", "key.csv"}, refused);
    if (notDecryptable) {
      // The same refusal as the decipher command's, and nothing written.
      EXPECT_TRUE(decipherOut.ends_with(kRefused)) << decipherOut;
      EXPECT_TRUE(result.out.ends_with(kRefused)) << result.out;
      EXPECT_FALSE(qm::fileExists(dir.file("key.csv")));
      result = run(dir, {"exam.txt.qm", "--exportToCSV", ""}, 1);
      EXPECT_TRUE(result.out.ends_with(kRefused)) << result.out;
      EXPECT_EQ(result.out.find("Paris"), std::string::npos);
    } else {
      EXPECT_TRUE(result.out.ends_with("The CSV data was saved on the \"key.csv\" file...\n")) << result.out;
      EXPECT_NE(qm::readFileToString(dir.file("key.csv")).find("\"Paris\""), std::string::npos);
    }
  }
}

TEST(CsvExportCommandLine, NumbersAtTheIntLimit) {
  TempDir dir;
  dir.write("exam.txt", "[Q]Pick\n[1]yes\n");
  const std::vector<std::string> exportAll = {"exam.txt", "--exportToCSV", "", "--terminal"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), exportAll.begin(), exportAll.end());
    return run(dir, more).out;
  };
  EXPECT_TRUE(with({"--csvOptionsStartOn", "2147483647"}).ends_with("\n\"Pick\";\"yes\";2147483647\n\n"));
  EXPECT_TRUE(with({"--csvOptionsStartOn", "99999999999999999999"}).ends_with("\n\"Pick\";\"yes\";2147483647\n\n"));
  // The option parser hands the digits of "-5" to the option.
  EXPECT_TRUE(with({"--csvOptionsStartOn", "-5"}).ends_with("\n\"Pick\";\"yes\";5\n\n"));

  std::string padded = "\"Pick\";\"yes\"";
  for (int i = 0; i < 999; ++i) padded += ";\"\"";
  padded += ";1\n\n";
  for (const char* padding : {"2147483647", "99999999999999999999", "1001"}) {
    const std::string out = with({"--csvPadding", padding});
    EXPECT_TRUE(out.ends_with("\nThe CSV padding had to be cut to 1000 columns...\n" + padded)) << padding;
  }
  const std::string out = with({"--csvPadding", "1000"});
  EXPECT_TRUE(out.ends_with("\n" + padded));
  EXPECT_EQ(out.find("cut"), std::string::npos);
}

}  // namespace
