/*
 * Tests the CSV rows built from loaded questions and the export that prints or saves them: option
 * count, padding and first column, numbers at the int limit, quotes and line feeds, information
 * pages, model answers, and the refusals for a file that forbids deciphering or was opened without
 * its password. Each test sets the fixture's questions directly.
 */
#include "questions/csv_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "config/settings.h"
#include "questions/config_section.h"
#include "security/enciphered_files.h"
#include "support/setup_runs.h"
#include "support/temp_dir.h"
#include "support/test_questions.h"
#include "util/files.h"
#include "util/text.h"

namespace qm {
namespace {

using qmtest::choiceQuestion;
using qmtest::writtenQuestion;

// Splits a row at the ";" between cells (cells hold no ";" in these tests).
std::vector<std::string> cells(std::string row) {
  // The row's trailing line feed is dropped first, so the last cell compares without it.
  if (row.ends_with("\n")) row.pop_back();
  return splitByString(row, ";");
}

class CsvExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    // Marked as loaded so the export is not refused for a file opened without its password; one
    // test clears it again.
    exam.fileLoaded = true;
  }

  // Loaded from no file.
  LoadedExam exam;
  const Clocks clocks = systemClocks();
  // The run's random source, which the model answers draw from.
  RunRandom random{1700000000};
  const DrawSource draw = random.source();
};

TEST_F(CsvExportTest, ChoiceRowTakesFourOptionsRightOnesFirst) {
  // Five options with the default of four: the right ones are taken first, then wrong ones in
  // their order, so W3 is always left out.
  exam.questions = {choiceQuestion("Q", {"R1", "R2"}, {"W1", "W2", "W3"})};
  // Twenty builds, since each one shuffles afresh from the clocks.
  for (int i = 0; i < 20; ++i) {
    const auto row = cells(buildQuestionsCsv(exam, qmtest::commandLineOf({}), clocks, draw));
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0], "\"Q\"");
    std::multiset<std::string> options(row.begin() + 1, row.begin() + 5);
    EXPECT_EQ(options, (std::multiset<std::string>{"\"R1\"", "\"R2\"", "\"W1\"", "\"W2\""}));
    // The right-answer cell names the columns (from 1) that hold R1 and R2.
    std::set<std::string> named;
    // A column number indexes the row directly because the first option column is 1 and row[0] is
    // the question.
    for (const std::string& column : splitByString(row[5], ","))
      named.insert(row[static_cast<size_t>(std::stoi(column))]);
    EXPECT_EQ(named, (std::set<std::string>{"\"R1\"", "\"R2\""}));
  }
}

TEST_F(CsvExportTest, OptionCountPaddingAndFirstColumn) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string row;
  };
  // One right and three wrong options, all equal in shape so the order
  // does not matter to the row's text.
  const Case cases[] = {
      {"-q 12 takes one option", {"-q", "12"}, "\"Q\";\"r\";1\n"},
      {"-q 0 takes none", {"-q", "0"}, "\"Q\";\n"},
      {"-q 0 with padding", {"-q", "0", "--csvPadding", "2"}, "\"Q\";;\"\";\"\"\n"},
      {"-q x keeps four", {"-q", "x", "--csvPadding", "abc"}, ""},
      {"start on 0", {"-q", "1", "--csvOptionsStartOn", "0"}, "\"Q\";\"r\";0\n"},
      {"padding 3 with one option", {"-q", "1", "--csvPadding", "3"}, "\"Q\";\"r\";\"\";\"\";1\n"},
  };
  // With "-q 12" only the first character counts, giving one option; "-q 0" takes none, so the row
  // is the question cell and a lone ";", and padding 2 then adds two empty cells; "-q x" and "abc"
  // are not digits, keeping four options and no padding.
  exam.questions = {choiceQuestion("Q", {"r"}, {"w", "w", "w"})};
  for (const Case& c : cases) {
    const std::string csv = buildQuestionsCsv(exam, qmtest::commandLineOf(c.args), clocks, draw);
    // An empty expected row means the order may vary, so only the six cells are counted.
    if (!c.row.empty())
      EXPECT_EQ(csv, c.row) << c.name;
    else
      EXPECT_EQ(cells(csv).size(), 6u) << c.name << csv;
  }
}

TEST_F(CsvExportTest, PaddingCountsOptionCells) {
  // Padding counts option cells: 6 with four options adds two empty cells for 8 cells in all; 2 is
  // below four and adds none.
  exam.questions = {choiceQuestion("Q", {"a"}, {"b", "c", "d"})};
  EXPECT_EQ(cells(buildQuestionsCsv(exam, qmtest::commandLineOf({"--csvPadding", "6"}), clocks, draw)).size(),
            1u + 6u + 1u);
  EXPECT_EQ(cells(buildQuestionsCsv(exam, qmtest::commandLineOf({"--csvPadding", "2"}), clocks, draw)).size(),
            1u + 4u + 1u);
}

TEST_F(CsvExportTest, NumbersAtTheIntLimit) {
  // A padding above 1000 is cut to 1000; one option fills the first, so 999 empty cells follow.
  const std::string empties999 = [] {
    std::string cells;
    for (int i = 0; i < 999; ++i) cells += ";\"\"";
    return cells;
  }();
  const struct {
    const char* name;
    std::shared_ptr<Obj_Block> question;
    std::vector<std::string> args;
    std::string row;
  } cases[] = {
      {"largest first column", choiceQuestion("Q", {"r"}, {}), {"--csvOptionsStartOn", "2147483647"},
       "\"Q\";\"r\";2147483647\n"},
      {"digits beyond the int range", choiceQuestion("Q", {"r"}, {}), {"--csvOptionsStartOn", "99999999999999999999"},
       "\"Q\";\"r\";2147483647\n"},
      {"largest first column, written", writtenQuestion("W", {{"ls"}}), {"--csvOptionsStartOn", "2147483647"},
       "\"W\";\"ls\";2147483647\n"},
      {"negative first column is no number", choiceQuestion("Q", {"r"}, {}), {"--csvOptionsStartOn=-5"},
       "\"Q\";\"r\";1\n"},
      {"largest padding", choiceQuestion("Q", {"r"}, {}), {"--csvPadding", "2147483647"},
       "\"Q\";\"r\"" + empties999 + ";1\n"},
      {"largest padding, written", writtenQuestion("W", {{"ls"}}), {"--csvPadding", "2147483647"},
       "\"W\";\"ls\"" + empties999 + ";1\n"},
      {"padding digits beyond the int range", choiceQuestion("Q", {"r"}, {}),
       {"--csvPadding", "99999999999999999999"}, "\"Q\";\"r\"" + empties999 + ";1\n"},
      {"padding 1001", choiceQuestion("Q", {"r"}, {}), {"--csvPadding", "1001"}, "\"Q\";\"r\"" + empties999 + ";1\n"},
      {"padding 1000", choiceQuestion("Q", {"r"}, {}), {"--csvPadding", "1000"}, "\"Q\";\"r\"" + empties999 + ";1\n"},
      {"negative padding is no number", choiceQuestion("Q", {"r"}, {}), {"--csvPadding", "-5"}, "\"Q\";\"r\";1\n"},
  };
  // Digits past the int range give the largest int as first column, and a negative number is not
  // read, leaving the defaults of column 1 and no padding.
  for (const auto& c : cases) {
    exam.questions = {c.question};
    EXPECT_EQ(buildQuestionsCsv(exam, qmtest::commandLineOf(c.args), clocks, draw), c.row) << c.name;
  }

  // Every option's column past the largest int, in increasing order.
  exam.questions = {choiceQuestion("Q", {"a", "b", "c", "d"}, {})};
  const auto row =
      cells(buildQuestionsCsv(exam, qmtest::commandLineOf({"--csvOptionsStartOn", "2147483647"}), clocks, draw));
  ASSERT_EQ(row.size(), 6u);
  EXPECT_EQ(row[5], "2147483647,2147483648,2147483649,2147483650");
}

TEST_F(CsvExportTest, PaddingAboveTheMostColumnsIsCutWithOneLine) {
  exam.questions = {choiceQuestion("Q", {"r"}, {})};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV", "--csvPadding", "1001"}), clocks, draw),
      EXIT_SUCCESS);
  const std::string out = testing::internal::GetCapturedStdout();
  // The cut is said once on standard error, and the rows still go to standard output.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "The CSV padding had to be cut to 1000 columns...\n");
  EXPECT_EQ(out.rfind("\"Q\";\"r\";\"\";", 0), 0u) << out;
  // Standard output ends with the row's own line feed and one more; cutting at the last blank line
  // keeps the row, whose 1 + 1000 + 1 cells are question, option plus 999 empty cells, and right
  // column.
  EXPECT_EQ(cells(out.substr(0, out.rfind("\n\n") + 1)).size(), 1u + 1000u + 1u);

  testing::internal::CaptureStderr();
  EXPECT_EQ(
      exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV", "--csvPadding", "1000"}), clocks, draw),
      EXIT_SUCCESS);
  // Exactly 1000 is within the limit, so nothing is said.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(CsvExportTest, WrittenRows) {
  exam.questions = {writtenQuestion("Two lines", {{"ls"}, {"pwd"}})};
  // The model answer keeps its line feed inside the quotes; only the question cell turns line
  // feeds into " -> ".
  EXPECT_EQ(buildQuestionsCsv(exam, qmtest::commandLineOf({}), clocks, draw), "\"Two lines\";\"ls\npwd\";1\n");
  // Padding 3 adds two empty cells after the answer cell, and start 0 names column 0.
  EXPECT_EQ(
      buildQuestionsCsv(exam, qmtest::commandLineOf({"--csvPadding", "3", "--csvOptionsStartOn", "0"}), clocks, draw),
      "\"Two lines\";\"ls\npwd\";\"\";\"\";0\n");
}

TEST_F(CsvExportTest, QuotesAreReplacedInEveryCell) {
  exam.questions = {choiceQuestion("Say \"hi\"\nnow", {"\"a\""}, {}), writtenQuestion("W", {{"echo \"x\""}})};
  EXPECT_EQ(buildQuestionsCsv(exam, qmtest::commandLineOf({}), clocks, draw),
            "\"Say 'hi' -> now\";\"'a'\";1\n\"W\";\"echo 'x'\";1\n");
}

TEST_F(CsvExportTest, WrittenQuestionInMentalModeIsAChoiceRow) {
  // With checkWritten off the question takes the choice path, and the row shows no option cells
  // and no right column.
  auto q = writtenQuestion("W", {{"ls"}});
  q->checkWritten = false;
  exam.questions = {q};
  EXPECT_EQ(buildQuestionsCsv(exam, qmtest::commandLineOf({}), clocks, draw), "\"W\";\n");
}

// An information page has nothing to answer: its row is its question cell
// and the empty cells, with no right column, also when it carries a "[W]"
// without a line.
TEST_F(CsvExportTest, InformationPagesHaveNothingToAnswer) {
  exam.questions = {choiceQuestion("Read", {}, {}), writtenQuestion("Read too", {{}, {}})};
  EXPECT_EQ(buildQuestionsCsv(exam, qmtest::commandLineOf({}), clocks, draw), "\"Read\";\n\"Read too\";\n");
  EXPECT_EQ(buildQuestionsCsv(exam, qmtest::commandLineOf({"--csvPadding", "2"}), clocks, draw),
            "\"Read\";;\"\";\"\"\n\"Read too\";;\"\";\"\"\n");
}

TEST_F(CsvExportTest, ModelAnswerDrawsOneAlternativePerLine) {
  auto q = writtenQuestion("W", {{"a", "b"}, {}, {"c"}});
  std::set<std::string> seen;
  // Many draws, so both alternatives of the first line show up.
  for (int i = 0; i < 200; ++i) seen.insert(pickModelAnswer(q, draw));
  // The empty middle line still adds its separator, giving "a\n\nc"; a separator goes in only once
  // text is there, so a leading empty line adds none and {{}, {"x"}} gives "x".
  EXPECT_EQ(seen, (std::set<std::string>{"a\n\nc", "b\n\nc"}));
  EXPECT_EQ(pickModelAnswer(writtenQuestion("W", {}), draw), "");
  EXPECT_EQ(pickModelAnswer(writtenQuestion("W", {{}, {"x"}}), draw), "x");
}

TEST_F(CsvExportTest, ExportPrintsOrWritesAndSaysSoOnlyWhenWritten) {
  exam.questions = {choiceQuestion("Q", {"r"}, {})};
  // Without --exportToCSV nothing happens and no exit status is given.
  EXPECT_EQ(exportQuestionsToCsv(exam, qmtest::commandLineOf({}), clocks, draw), std::nullopt);

  testing::internal::CaptureStdout();
  EXPECT_EQ(exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV"}), clocks, draw), EXIT_SUCCESS);
  // Printed rows get one extra line feed at the end; a saved file does not, and only saving says
  // where the rows went, on standard output.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"Q\";\"r\";1\n\n");

  qmtest::TempDir dir;
  const std::string file = dir.file("out.csv");
  testing::internal::CaptureStdout();
  EXPECT_EQ(exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV", file}), clocks, draw),
            EXIT_SUCCESS);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "The CSV data was saved on the \"" + file + "\" file...\n");
  EXPECT_EQ(readFileToString(file), "\"Q\";\"r\";1\n");

  const std::string unwritable = dir.file("missing/out.csv");
  testing::internal::CaptureStderr();
  // A directory that does not exist makes the save fail, and the system's reason follows the file
  // name in parentheses.
  EXPECT_EQ(exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV", unwritable}), clocks, draw),
            EXIT_FAILURE);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The CSV data couldn't be saved on the \"" + unwritable + "\" file (No such file or directory)...\n");
}

TEST_F(CsvExportTest, FileThatForbidsDecipheringIsRefused) {
  exam.questions = {choiceQuestion("Q", {"r"}, {})};
  qmtest::TempDir dir;
  for (const char* value : {"0", "false", "FALSE"}) {
    exam.config["decryptable"] = value;
    testing::internal::CaptureStderr();
    // Refused both to a file and to standard output, with the same line each time, and no file is
    // made.
    EXPECT_EQ(
        exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV", dir.file("out.csv")}), clocks, draw),
        EXIT_FAILURE);
    EXPECT_EQ(exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV"}), clocks, draw), EXIT_FAILURE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "You are not allowed to decrypt this file...\nYou are not allowed to decrypt this file...\n")
        << value;
    EXPECT_FALSE(fileExists(dir.file("out.csv"))) << value;
  }
  // Any other value, here "1", lets the export through.
  exam.config["decryptable"] = "1";
  testing::internal::CaptureStdout();
  EXPECT_EQ(exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV"}), clocks, draw), EXIT_SUCCESS);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\"Q\";\"r\";1\n\n");
}

// A password-independent file opens without its password, which alone gives
// its questions out: the export says so and writes nothing.
TEST_F(CsvExportTest, FileNotLoadedThroughThePasswordIsNotExported) {
  exam.questions = {choiceQuestion("Q", {"r"}, {})};
  // Both exports fail, standard output stays empty, and the line names the file each time.
  exam.fileLoaded = false;
  exam.files.currentFile = "exam.txt.qm.ind.qm";
  qmtest::TempDir dir;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV", dir.file("out.csv")}), clocks, draw),
      EXIT_FAILURE);
  EXPECT_EQ(exportQuestionsToCsv(exam, qmtest::commandLineOf({"--exportToCSV"}), clocks, draw), EXIT_FAILURE);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string line =
      "The CSV data wasn't exported: the file (exam.txt.qm.ind.qm) was opened without its password, as a "
      "password-independent file opens, and only its password gives its questions out...\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
  EXPECT_FALSE(fileExists(dir.file("out.csv")));
}

}  // namespace
}  // namespace qm
