// Large generated question banks, loaded and exported: the questions, their
// order, the loading trace and the CSV bytes are pinned by digests taken from
// the program as it was before loading was made cheaper, so that any change to
// how a bank is read shows here. (The CSV digests were taken again once the
// model answers were drawn with a seed finer than the second, and again once
// they came from the run's one random source, seeded here; the questions'
// digests were taken again, from the program before the change, once the
// records stopped keeping the [S], [T] and [D] texts that nothing read.)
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
std::string describeQuestions() {
  std::string out;
  auto text = [&](const std::string& value) { out += std::to_string(value.size()) + ":" + value + "|"; };
  for (const auto& q : qm::questionList()) {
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

struct RunOptions {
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
Loaded loadAndExport(std::string bank, const RunOptions& run, bool keepText) {
  qm::initGlobalState();
  qm::questionList().clear();
  qm::loadedConfig().clear();
  qm::runSettings().guiMode = run.guiMode;
  qm::runSettings().mentalMode = run.mentalMode;
  qm::runSettings().startAt = run.startAt;
  qm::runSettings().stopAt = run.stopAt;
  qm::setWallClockForTests([] { return std::time_t{1700000000}; });
  uint64_t tick = 1699999999123456789ull;
  qm::setShuffleClockForTests([&] { return tick += 7919; });

  Loaded loaded;
  qm::ParseRecord record;
  const qm::CommandLine args;
  std::string intro = "Loading...\n";
  const qm::WebLogin noLogin = qmtest::unexpectedWebLogin();
  testing::internal::CaptureStdout();
  const qm::ExamSetupOutcome outcome =
      keepText ? qm::parseQuestionFile(record, args, bank + "[E]", intro, loaded.count, noLogin)
               : qm::loadQuestionText(record, args, std::move(bank), intro, loaded.count, noLogin);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(outcome, qm::ExamSetupOutcome::kReady);
  loaded.trace = intro.substr(0, intro.find("\nStarted at: "));
  loaded.questions = describeQuestions();

  qm::seedRunRandom(1700000000);
  qm::clockSeededShuffle(qm::questionList());
  qm::questionFileLoaded() = true;
  loaded.csv = qm::buildQuestionsCsv(qmtest::commandLineOf(run.csvOptions));

  qm::setShuffleClockForTests(nullptr);
  qm::setWallClockForTests(nullptr);
  return loaded;
}

TEST(QuestionBank, GeneratedBanksLoadAndExportAsBefore) {
  const struct {
    const char* name;
    QuestionBankShape shape;
    RunOptions run;
    int32_t questions;
    const char* traceDigest;
    const char* questionsDigest;
    const char* csvDigest;
  } cases[] = {
      {"terminal, default export", {.bytes = 600000, .seed = 1}, {.guiMode = false}, 2810,
       "09e385c1707c78c1fd59aa60f0739c3ecff2b5704037c89b9d55cb6b1aeb4e32",
       "efee2c74af7c98a091328144a9a41fd41e468b8b7f0e6b3e9e7bb2d3fc253615",
       "f752f140c429caa871abc836f3f17f8df95a25b2decab0514bcd3dc339e8e557"},
      {"window, padded export from 0", {.bytes = 600000, .seed = 2, .configBlock = false},
       {.csvOptions = {"--csvPadding", "7", "--csvOptionsStartOn", "0", "-q", "6"}}, 2809,
       "f9bd1ef57471a7d5fc7711f1b37010d5cf090f30ee5946f1285f024a2d2f0ec4",
       "c4936b0c5ed176423fb9aabffe4dd9368aca5c04fb9d8f36562a263673549ad8",
       "3e4d649258431518f296770b4fa58c9002ff3611b2cc36a7d617b3a011e49c4d"},
      {"mental mode, two options", {.bytes = 300000, .seed = 3}, {.guiMode = false, .mentalMode = true,
       .csvOptions = {"-q", "2"}}, 1392,
       "5a8428de923a9681a34d6617560a7d5827741d495d730fc43585b8770ced2af9",
       "c356415dcfd6002a46872ea89826ea85dafde03a45484dd77e128fca902fc88e",
       "c55486cde4490a1d471d3d97a94045dcfcb00df3250fe1d132545fdb2d382973"},
      // Larger than the parts a run reads its text in, and stopped in the middle.
      {"large, a range", {.bytes = 9000000, .seed = 5}, {.startAt = 300, .stopAt = 30000}, 29701,
       "6d1613c929f168fc4a06728f4b83c24eba456c03e2bab96923a06f113e248d8a",
       "f9b334ed0a1c45efa317d9495c706f856adb4b1638e84c3c46f2b61d4b7f7324",
       "f8cced230452e2ba5189c051f4fe60c74bea598cb10c3f3e4cb8ac70446a54cc"},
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
    EXPECT_EQ(csv.size(), 1543738u);
    EXPECT_EQ(qm::sha256Hex(csv), "996eb7696c1a90fd4c12f702f62602da4fd81fd5703ad33d1523ebd91e8dc882");
    qm::stripAccents(csv);
    EXPECT_EQ(csv.size(), 1429307u);
    EXPECT_EQ(qm::sha256Hex(csv), "55a7f6a8848319547f54763303a44021368103f46b767a8b325b635845442adb");
  }
}

}  // namespace
