// "--exportToCSV" run as the real program on the fixture installation
// settings: what it refuses to hand out, option numbers at the int limit, and
// what it never writes into.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::runQuizmill;
using qmtest::TempDir;

const std::string kCsvExam = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n\n[Q]List files\n[W]ls\n";
const std::string kRefused = "You are not allowed to decrypt this file...\n";

// A refused export ends with status 1, having said why on standard error:
// standard output holds the rows, or the line that says where they went.
qmtest::RunResult run(const TempDir& dir, const std::vector<std::string>& args, int status = 0) {
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  auto result = runQuizmill(args, options);
  EXPECT_EQ(result.exitStatus, status) << ::testing::PrintToString(args);
  EXPECT_FALSE(result.timedOut);
  if (status != 0) {
    EXPECT_EQ(result.out, "") << ::testing::PrintToString(args);
  }
  return result;
}

TEST(CsvExportCommandLine, FileMarkedNotDecryptableIsNotExported) {
  TempDir dir;
  dir.write("exam.txt", kCsvExam);
  for (const bool notDecryptable : {true, false}) {
    SCOPED_TRACE(notDecryptable ? "not decryptable" : "decryptable");
    std::vector<std::string> encipher = {"--encryptFile", "exam.txt"};
    if (notDecryptable) encipher.push_back("--notDecryptable");
    run(dir, encipher);
    std::filesystem::remove(dir.file("key.csv"));

    const int refused = notDecryptable ? 1 : 0;
    const std::string decipherErr = run(dir, {"--decryptFile", "exam.txt.qm"}, refused).err;
    auto result = run(dir, {"exam.txt.qm", "--exportToCSV", "key.csv"}, refused);
    if (notDecryptable) {
      // The same refusal as the decipher command's, and nothing written.
      EXPECT_TRUE(decipherErr.ends_with(kRefused)) << decipherErr;
      EXPECT_TRUE(result.err.ends_with(kRefused)) << result.err;
      EXPECT_FALSE(qm::fileExists(dir.file("key.csv")));
      result = run(dir, {"exam.txt.qm", "--exportToCSV"}, 1);
      EXPECT_TRUE(result.err.ends_with(kRefused)) << result.err;
      EXPECT_EQ(result.err.find("Paris"), std::string::npos);
    } else {
      EXPECT_EQ(result.out, "The CSV data was saved on the \"key.csv\" file...\n");
      EXPECT_NE(qm::readFileToString(dir.file("key.csv")).find("\"Paris\""), std::string::npos);
    }
  }
}

// The cells hold the texts as the teacher wrote them, accents included, in
// the same rows and cells as ever; a run reads the same file folded.
TEST(CsvExportCommandLine, CellsKeepTheTextAsWritten) {
  TempDir dir;
  dir.write("exam.txt",
            "[Q]Qual é o comando?\n[1]ls\n[0]pwd\n[L]https://pt.wikipedia.org/wiki/Função_(matemática)\n\n"
            "[Q]1º Período: escreve \"ação\"\n[W]ação[||]acção\n");
  const auto result = run(dir, {"exam.txt", "--exportToCSV", "-q", "1", "--shuffleQuestionsOff"});
  EXPECT_TRUE(result.out == ("\"Qual é o comando?\";\"ls\";1\n"
                                   "\"1º Período: escreve 'ação'\";\"ação\";1\n\n") ||
              result.out == ("\"Qual é o comando?\";\"ls\";1\n"
                             "\"1º Período: escreve 'ação'\";\"acção\";1\n\n"))
      << result.out;
  EXPECT_EQ(result.err, "QM: Reading file exam.txt...\n");
}

TEST(CsvExportCommandLine, NumbersAtTheIntLimit) {
  TempDir dir;
  dir.write("exam.txt", "[Q]Pick\n[1]yes\n");
  const std::vector<std::string> exportAll = {"exam.txt", "--exportToCSV", "--terminal"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), exportAll.begin(), exportAll.end());
    return run(dir, more);
  };
  EXPECT_EQ(with({"--csvOptionsStartOn", "2147483647"}).out, "\"Pick\";\"yes\";2147483647\n\n");
  EXPECT_EQ(with({"--csvOptionsStartOn", "99999999999999999999"}).out, "\"Pick\";\"yes\";2147483647\n\n");
  // A value after "=" is the option's own, and "-5" no column number.
  EXPECT_EQ(with({"--csvOptionsStartOn=-5"}).out, "\"Pick\";\"yes\";1\n\n");

  std::string padded = "\"Pick\";\"yes\"";
  for (int i = 0; i < 999; ++i) padded += ";\"\"";
  padded += ";1\n\n";
  for (const char* padding : {"2147483647", "99999999999999999999", "1001"}) {
    const qmtest::RunResult result = with({"--csvPadding", padding});
    EXPECT_EQ(result.out, padded) << padding;
    EXPECT_TRUE(result.err.ends_with("\nThe CSV padding had to be cut to 1000 columns...\n")) << padding;
  }
  const qmtest::RunResult result = with({"--csvPadding", "1000"});
  EXPECT_EQ(result.out, padded);
  EXPECT_EQ(result.err.find("cut"), std::string::npos);
}

// A range that the file's own block chose leaves questions out of the export
// with one line that says how many, as no banner is shown; the rows are those
// that a run asks. A range chosen on the command line needs no word.
TEST(CsvExportCommandLine, QuestionsTheFilesRangeLeftOutAreCounted) {
  std::string questions;
  for (int i = 1; i <= 5; ++i) questions += "[Q]Q" + std::to_string(i) + "?\n[1]yes\n[0]no\n";
  const struct {
    std::string block;
    std::vector<std::string> commandLine;
    std::string line;
    std::vector<std::string> sameRows;  // the command line that exports the same rows from the bare questions
  } cases[] = {
      {"stopAt=2", {}, "Attention!!! The file has 5 questions: the 3 after question 2 were left out...\n",
       {"--stopAt", "2"}},
      {"startAt=2;stopAt=3", {},
       "Attention!!! The file has 5 questions: the 1 before question 2 and the 2 after question 3 were left out...\n",
       {"--startAt", "2", "--stopAt", "3"}},
      {"startAt=4", {}, "Attention!!! The file has 5 questions: the 3 before question 4 were left out...\n",
       {"--startAt", "4"}},
      {"stopAt=3", {"--startAt", "2"},
       "Attention!!! The file has 5 questions: the 1 before question 2 and the 2 after question 3 were left out...\n",
       {"--startAt", "2", "--stopAt", "3"}},
      {"stopAt=9", {}, "", {}},
      {"", {"--stopAt", "2"}, "", {"--stopAt", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block + " " + ::testing::PrintToString(c.commandLine));
    TempDir dir;
    dir.write("exam.txt", (c.block.empty() ? "" : "[CONFIG]" + c.block + "[/CONFIG]\n") + questions);
    dir.write("bare.txt", questions);
    // One option a row and the file's order: the rows are the same bytes on every export.
    const std::vector<std::string> inOrder = {"-q", "1", "--shuffleQuestionsOff"};
    std::vector<std::string> args = {"exam.txt", "--exportToCSV", "q.csv"};
    args.insert(args.end(), inOrder.begin(), inOrder.end());
    args.insert(args.end(), c.commandLine.begin(), c.commandLine.end());
    const qmtest::RunResult result = run(dir, args);
    EXPECT_EQ(result.out, "The CSV data was saved on the \"q.csv\" file...\n");
    EXPECT_EQ(result.err, "QM: Reading file exam.txt...\n" + c.line);
    args = {"bare.txt", "--exportToCSV", "bare.csv"};
    args.insert(args.end(), inOrder.begin(), inOrder.end());
    args.insert(args.end(), c.sameRows.begin(), c.sameRows.end());
    run(dir, args);
    EXPECT_TRUE(qm::readFileToString(dir.file("q.csv")).starts_with("\"Q"));
    EXPECT_EQ(qm::readFileToString(dir.file("q.csv")), qm::readFileToString(dir.file("bare.csv")));
  }
}

// The export replaces its file with a rename, as every writer here does: a
// link there is replaced, never followed, so its target keeps its text.
TEST(CsvExportCommandLine, ALinkIsReplacedAndItsTargetLeftAlone) {
  TempDir dir;
  dir.write("exam.txt", "[Q]Pick\n[1]yes\n");
  dir.write("victim", "someone else's text\n");
  ASSERT_EQ(::symlink("victim", dir.file("link.csv").c_str()), 0);
  auto result = run(dir, {"exam.txt", "--exportToCSV", "link.csv"});
  EXPECT_EQ(result.out, "The CSV data was saved on the \"link.csv\" file...\n");
  EXPECT_EQ(qm::readFileToString(dir.file("victim")), "someone else's text\n");
  struct stat st {};
  ASSERT_EQ(::lstat(dir.file("link.csv").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(qm::readFileToString(dir.file("link.csv")), "\"Pick\";\"yes\";1\n");
}

// A question whose CSV row takes about 200 KB.
std::string bigExam() { return "[Q]" + std::string(200000, 'x') + "\n[1]yes\n"; }

void expectOldFileKept(const std::string& folder, const std::string& csv, const std::string& why,
                       const qmtest::RunResult& result) {
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.ends_with("The CSV data couldn't be saved on the \"" + csv + "\" file (" + why + ")...\n"))
      << result.err;
  const std::filesystem::path path = std::filesystem::path(folder) / csv;
  EXPECT_EQ(qm::readFileToString(path), "the old rows\n");
  // Nor is a temporary file left behind.
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
    EXPECT_TRUE(entry.path() == path || !entry.path().filename().string().starts_with(path.filename().string()))
        << entry.path();
}

// A disk that fills up while the rows are written leaves the old file whole
// and says so in the exit status: on a small tmpfs where the test may mount
// one, and with a file-size limit, which fails the writes alike, anywhere.
TEST(CsvExportCommandLine, AFullDiskKeepsTheOldFile) {
  TempDir dir;
  dir.write("exam.txt", bigExam());
  const std::string mount = dir.file("small");
  ::mkdir(mount.c_str(), 0700);
  if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") == 0) {
    dir.write("small/q.csv", "the old rows\n");
    expectOldFileKept(dir.path(), "small/q.csv", "No space left on device",
                      run(dir, {"exam.txt", "--exportToCSV", "small/q.csv", "--terminal"}, 1));
    ::umount2(mount.c_str(), MNT_DETACH);
  } else {
    std::printf("No tmpfs could be mounted here (%s): only the file-size limit is tried.\n", std::strerror(errno));
  }

  dir.write("q.csv", "the old rows\n");
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  options.environment["QUIZMILL_SETTINGS"] = qmtest::fixtureSettingsFile();
  // Writes past 64 KB fail (EFBIG) instead of ending the program.
  const auto result = qmtest::runCommand({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 128; exec \"$0\" \"$@\"",
                                          qmtest::quizmillBinary(), "exam.txt", "--exportToCSV", "q.csv", "--terminal"},
                                         options);
  expectOldFileKept(dir.path(), "q.csv", "File too large", result);
}

// Another user's file in a shared folder such as /tmp is not written into:
// the export runs as "nobody" beside a file of root's that anyone may write.
TEST(CsvExportCommandLine, AnotherUsersFileInASharedFolderIsNotWrittenInto) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can run the export as another user";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string shared = dir.file("shared");
  ::mkdir(shared.c_str(), 0755);
  ::chmod(shared.c_str(), 01777);
  ::chmod(dir.write("shared/exam.txt", "[Q]Pick\n[1]yes\n").c_str(), 0644);
  ::chmod(dir.write("shared/q.csv", "root's rows\n").c_str(), 0666);
  qmtest::RunOptions options;
  options.workingDirectory = shared;
  // A copy the other account can read wherever the sources lie.
  options.environment["QUIZMILL_SETTINGS"] =
      dir.write("settings.conf", qm::readFileToString(qmtest::fixtureSettingsFile()));
  const auto result =
      qmtest::runCommand({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                          qmtest::quizmillBinary(), "exam.txt", "--exportToCSV", "q.csv", "--terminal"},
                         options);
  if (result.exitStatus == 126 || result.exitStatus == 127) GTEST_SKIP() << "nobody cannot run the program here";
  EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
  EXPECT_TRUE(result.err.ends_with("The CSV data couldn't be saved on the \"q.csv\" file (Operation not permitted)...\n"))
      << result.err;
  EXPECT_EQ(qm::readFileToString(dir.file("shared/q.csv")), "root's rows\n");
}

}  // namespace
