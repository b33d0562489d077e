// Large generated question banks, loaded and exported: the questions, their
// order, the loading trace and the CSV bytes are pinned by digests taken from
// the program as it was before loading was made cheaper, so that any change to
// how a bank is read shows here. (The CSV digests were taken again once the
// model answers were drawn with a seed finer than the second, and again once
// they came from the run's one random source, seeded here; the questions'
// digests were taken again, from the program before the change, once the
// records stopped keeping the [S], [T] and [D] texts that nothing read; and
// the trace, questions and CSV digests once information pages took no share
// of the points and no model answer, and "[P]0" gave no points: the sum in
// the "Attention!!!" line leaves the pages' "[P]" out, and each row of a
// "[W]" without a line lost its empty answer cell.)
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/csv_export.h"
#include "questions/question_file.h"
#include "questions/question_list.h"
#include "security/enciphered_files.h"
#include "security/sha256.h"
#include "support/fixture_keys.h"
#include "support/process.h"
#include "support/question_bank.h"
#include "support/setup_runs.h"
#include "support/temp_dir.h"
#include "util/accents.h"
#include "util/clock.h"
#include "util/clock_seeded_shuffle.h"
#include "util/run_random.h"
#include "util/files.h"

namespace {

using qmtest::generateQuestionBank;
using qmtest::QuestionBankShape;

// Every field of every question, in list order, each text with its length so
// that no two lists print alike.
std::string describeQuestions(const qm::QuestionList& questions) {
  std::string out;
  auto text = [&](const std::string& value) { out += std::to_string(value.size()) + ":" + value + "|"; };
  for (const auto& q : questions) {
    text(q->text);
    out += "W" + std::to_string(q->writtenAnswers.size()) + "(";
    for (const auto& line : q->writtenAnswers) {
      out += std::to_string(line.size()) + "(";
      for (const auto& alternative : line) text(alternative);
      out += ")";
    }
    out += ")R" + std::to_string(q->rightOptions.size()) + "(";
    for (const auto& option : q->rightOptions) text(option);
    out += ")X" + std::to_string(q->wrongOptions.size()) + "(";
    for (const auto& option : q->wrongOptions) text(option);
    char points[64];
    std::snprintf(points, sizeof points, "%a", static_cast<double>(q->points));
    // "1", the question tag's number, stands where the record once kept it, so
    // that the digests recorded below still hold.
    out += std::string(")1") + (q->checkWritten ? "c" : "-") + (q->hasWritten ? "h" : "-") + points + "|";
    for (const std::string* field : {&q->image, &q->info, &q->link}) text(*field);
    out += "\n";
  }
  return out;
}

struct Loaded {
  int32_t count = 0;
  std::string trace;      // the introduction up to the option banner
  std::string questions;  // describeQuestions()
  std::string csv;
};

struct BankLoadSettings {
  bool guiMode = true;
  bool mentalMode = false;
  int32_t startAt = 1;
  int32_t stopAt = 99999;
  std::vector<std::string> csvOptions = {};
};

// Loads `bank` as a run does (the scan folds its accents), handing the text over, or,
// with `keepText`, from a text the caller keeps with "[E]" appended; then
// shuffles and exports it with the clocks pinned: every shuffle takes the next
// tick of a clock that steps by an odd number of nanoseconds.
Loaded loadAndExport(std::string bank, const BankLoadSettings& run, bool keepText) {
  qm::initGlobalState();
  qm::RunSettings settings;
  settings.guiMode = run.guiMode;
  settings.mentalMode = run.mentalMode;
  settings.startAt = run.startAt;
  settings.stopAt = run.stopAt;
  qm::Clocks clocks = qm::systemClocks();
  clocks.wallSeconds = [] { return std::time_t{1700000000}; };
  uint64_t tick = 1699999999123456789ull;
  clocks.shuffleNanoseconds = [&] { return tick += 7919; };

  Loaded loaded;
  qm::ParseOptions record;
  record.clocks = clocks;
  const qm::CommandLine args;
  const std::string intro = "Loading...\n";
  const qm::WebLogin noLogin = qmtest::unexpectedWebLogin();
  testing::internal::CaptureStdout();
  const qm::ExamInUse& files = qmtest::fixtureKeys();
  qm::LoadedExam exam = keepText ? qm::parseQuestionFile(record, args, settings, files, bank + "[E]", intro, noLogin)
                                 : qm::loadQuestionText(record, args, settings, files, std::move(bank), intro, noLogin);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(exam.outcome, qm::ExamSetupOutcome::kReady);
  loaded.count = exam.questionCount;
  loaded.trace = exam.intro.substr(0, exam.intro.find("\nStarted at: "));
  loaded.questions = describeQuestions(exam.questions);

  qm::RunRandom random(1700000000);
  qm::clockSeededShuffle(exam.questions, clocks);
  exam.fileLoaded = true;
  loaded.csv = qm::buildQuestionsCsv(exam, qmtest::commandLineOf(run.csvOptions), clocks, random.source());
  return loaded;
}

TEST(QuestionBank, GeneratedBanksLoadAndExportAsBefore) {
  const struct {
    const char* name;
    QuestionBankShape shape;
    BankLoadSettings run;
    int32_t questions;
    const char* traceDigest;
    const char* questionsDigest;
    const char* csvDigest;
  } cases[] = {
      {"terminal, default export", {.bytes = 600000, .seed = 1}, {.guiMode = false}, 2810,
       "e8d8ec8cfc366e4acc3b6fb0ff0bd0cfe683a75f4a0e34986e931da0307d5437",
       "3c0880493a1c1c8fa36695ce9728c617d29de35fec98cc4c3d431351e4651d99",
       "ca91fa83cfaa2a1de218350e13e098dbbac86afd75e0d5960530cc4c4c1e77f2"},
      {"window, padded export from 0", {.bytes = 600000, .seed = 2, .configBlock = false},
       {.csvOptions = {"--csvPadding", "7", "--csvOptionsStartOn", "0", "-q", "6"}}, 2809,
       "52866fbd266124277aec27d5b95dbec29cc71cca3fc48efcf092c6d14a9688f8",
       "7f448ef6322a392bd1f2ae3fc5c3d7619001df2054fd585d4fc59e578c21da6c",
       "fe16c1838662cc295f26fdda79f932e9426aeccd33b5122380da71df8b1843de"},
      {"mental mode, two options", {.bytes = 300000, .seed = 3}, {.guiMode = false, .mentalMode = true,
       .csvOptions = {"-q", "2"}}, 1392,
       "8348b69e6ad2277757c79f844a70b4ae1a4f8a8bde92dff40d589bdbe277e4eb",
       "70e3fdef60a1212097a1c8965fd585afb6d0958ec17abd92100ff1027c15bf4b",
       "c55486cde4490a1d471d3d97a94045dcfcb00df3250fe1d132545fdb2d382973"},
      // Larger than the parts a run reads its text in, and stopped in the middle.
      {"large, a range", {.bytes = 9000000, .seed = 5}, {.startAt = 300, .stopAt = 30000}, 29701,
       "b12183338cc18edce1851396dbf1ff8be28fce715d7344503fa523105d131bb2",
       "dd0c2d6b5253992b9077d01045ed5380563afaf5fc58db7bae842f5f7dd9ef66",
       "ee52966d953dfd9707b8bc656686c70d5dcddff41008e45604432951c73c3438"},
  };
  for (const auto& c : cases) {
    for (const bool keepText : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (keepText ? ", text kept" : ", text handed over"));
      const Loaded loaded = loadAndExport(generateQuestionBank(c.shape), c.run, keepText);
      EXPECT_EQ(loaded.count, c.questions);
      EXPECT_EQ(qm::sha256Hex(loaded.trace), c.traceDigest);
      EXPECT_EQ(qm::sha256Hex(loaded.questions), c.questionsDigest);
      EXPECT_EQ(qm::sha256Hex(loaded.csv), c.csvDigest);
    }
  }
}

// The real program, from the file to the CSV file, on a bank whose export draws
// nothing at random: one option per choice question ("-q 1"), one alternative
// per written line, questions in file order. The same bytes come out of the
// plain file and of its enciphered copy. The cells hold the texts as written;
// with their accents folded they are the bytes the export gave when it folded
// them, so the rows are the same rows.
TEST(QuestionBank, TheProgramExportsAGeneratedBankAsBefore) {
  qmtest::TempDir dir;
  QuestionBankShape shape;
  shape.bytes = 3 << 20;
  shape.seed = 4;
  shape.sameAlternatives = true;
  dir.write("bank.txt", generateQuestionBank(shape));
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  options.environment["QUIZMILL_SETTINGS"] = qmtest::fixtureSettingsFile();
  options.timeout = std::chrono::minutes(5);

  const auto enciphered = qmtest::runQuizmill({"--encryptFile", "bank.txt"}, options);
  ASSERT_EQ(enciphered.exitStatus, 0) << enciphered.out;
  for (const char* file : {"bank.txt", "bank.txt.qm"}) {
    SCOPED_TRACE(file);
    const auto result =
        qmtest::runQuizmill({file, "--exportToCSV", "bank.csv", "-q", "1", "--shuffleQuestionsOff"}, options);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "QM: Reading file " + std::string(file) + "...\n");
    EXPECT_EQ(result.out, "The CSV data was saved on the \"bank.csv\" file...\n");
    std::string csv = qm::readFileToString(dir.file("bank.csv"));
    EXPECT_EQ(csv.size(), 1542794u);
    EXPECT_EQ(qm::sha256Hex(csv), "7f1715929f584fbaddb0b1a24e0faa54dc67fe75ca86dc9bbd2b5b2fbd68beeb");
    qm::stripAccents(csv);
    EXPECT_EQ(csv.size(), 1428363u);
    EXPECT_EQ(qm::sha256Hex(csv), "404aac03af905cf7839c6ae59ab3b9579a523084f60ff27a3bb2956697db944e");
  }
}

}  // namespace
