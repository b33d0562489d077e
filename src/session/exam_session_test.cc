/*
 * Tests prepareExam and cutIndependentTrailer. The fixture gives each exam a temporary folder, the
 * fixture keys and a terminal run, then loads the file through prepareExam. The tests check how
 * the file is parsed, where the report password comes from and that a password-independent file
 * loses its trailer. The last test walks each orderly stop through prepareExam and checks its exit
 * status and the stream it spoke on.
 */
#include "session/exam_session.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_list.h"
#include "security/enciphered_files.h"
#include "security/independent_files.h"
#include "security/independent_trailer.h"
#include "security/password_hashes.h"
#include "session/session_flags.h"
#include "support/fixture_keys.h"
#include "support/setup_runs.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// Each test, and each case of a looped test, starts from fresh global state and keys. guiMode is
// off, so prepareExam neither checks for a window nor calls windowStop.
class PrepareExamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    files = qmtest::fixtureKeys();
    run = RunSettings{};
    run.guiMode = false;
  }

  // prepareExam on `file` as main hands it over; the exam it loaded.
  LoadedExam prepare(const std::string& file) {
    files.currentFile = file;
    const CommandLine commandLine = qmtest::commandLineOf({file});
    LoadedExam exam;
    // The load's messages are captured only to keep them off the test output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The empty class list and options note leave "Loading...\n" as the start of the introduction.
    const std::optional<int> stop =
        prepareExam(commandLine, run, files, {}, "", exam, flags, systemClocks(), random.source());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // Any stop here would leave `exam` only partly loaded, so every caller of prepare expects
    // none.
    EXPECT_EQ(stop, std::nullopt);
    return exam;
  }

  // The run settings of the command line, as main hands them over.
  RunSettings run;
  // The exam in use, as main hands it over.
  ExamInUse files;
  // What the session learned of the exam as it prepared it.
  SessionFlags flags;
  // The run's random source, as main hands it over.
  RunRandom random{1700000000};
  qmtest::TempDir dir;
};

TEST(IndependentTrailer, CutsTheTrailerAndTheFramingBytesBeforeIt) {
  const std::string trailer(128, 'T');
  struct Case {
    std::string text, left;
  };
  // A text shorter than the trailer is left empty. The two cases with framing bytes differ only in
  // their order, and only the first order is cut along with the trailer.
  const Case cases[] = {
      {"[Q]a" + trailer, "[Q]a"},
      {"[Q]a\xFB\x7F\x7F" + trailer, "[Q]a"},
      {"[Q]a\x7F\xFB\x7F" "b" + trailer, "[Q]a\x7F\xFB\x7F" "b"},
      {trailer, ""},
      {"short", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    cutIndependentTrailer(text);
    EXPECT_EQ(text, c.left);
  }
}

// Accents are folded because the command line has no "--exportToCSV". The intro ends with
// "Ready!", where insertBeforeReady would place removal notes.
TEST_F(PrepareExamTest, PlainFileIsParsedWithItsAccentsFolded) {
  const LoadedExam exam = prepare(dir.write("exam.txt", "[Q]Qual é a capital?\n[1]Lisboa\n[0]Évora\n"));
  EXPECT_EQ(exam.questionCount, 1);
  EXPECT_TRUE(exam.intro.starts_with("Loading...\n[Q][0][0][E]"));
  EXPECT_TRUE(exam.intro.ends_with("Ready!\n\n"));
  ASSERT_EQ(exam.questions.size(), 1u);
  EXPECT_EQ(exam.questions[0]->text, "Qual e a capital?");
  EXPECT_EQ(exam.questions[0]->wrongOptions, std::vector<std::string>{"Evora"});
  EXPECT_FALSE(flags.passwordIndependentInput);
}

TEST_F(PrepareExamTest, ReportPasswordFromTheBlockOrTheInstallation) {
  struct Case {
    const char* name;
    std::string text;
    bool reports;
    std::string expected;
  };
  // A report password is set only when reports are written or a report URL exists. The "reports
  // off" case checks that the value given in is kept as it was.
  const Case cases[] = {
      {"block", "[CONFIG]reportPassword=from-block[/CONFIG][Q]Q?[1]a[0]b", true, "from-block"},
      {"empty in block", "[CONFIG]reportPassword=[/CONFIG][Q]Q?[1]a[0]b", true, ""},
      {"no block", "[Q]Q?[1]a[0]b", true, ""},
      {"reports off", "[CONFIG]reportPassword=from-block[/CONFIG][Q]Q?[1]a[0]b", false, "untouched"},
  };
  for (const Case& c : cases) {
    // SetUp runs again so that flags and files from the previous case don't carry over.
    SetUp();
    run.writeReport = c.reports;
    files.reportPassword = "untouched";
    const LoadedExam exam = prepare(dir.write("exam.txt", c.text));
    // An empty expectation stands for the installation's password, reportPasswordFor with the
    // default password.
    const std::string expected = c.expected.empty() ? reportPasswordFor(files, files.defaultPassword) : c.expected;
    EXPECT_EQ(exam.files.reportPassword, expected) << c.name;
  }
}

TEST_F(PrepareExamTest, PasswordIndependentFileLosesItsTrailer) {
  // The plain text is enciphered under "secret" first, and the independent copy is made from the
  // resulting ".qm" file.
  ASSERT_TRUE(writeEncryptedFile(files, dir.file("exam.txt"), "secret", "[Q]Q?\n[1]a\n[0]b", true));
  files.currentPassword = "secret";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(makePasswordIndependent(files, dir.file("exam.txt.qm"), dir.file("exam.ind.qm")));
  testing::internal::GetCapturedStdout();
  // As main does for a file with a trailer.
  files.currentPassword = readIndependentKey(files, dir.file("exam.ind.qm"), false);
  const LoadedExam exam = prepare(dir.file("exam.ind.qm"));
  ASSERT_EQ(exam.questionCount, 1);
  EXPECT_EQ(exam.questions[0]->wrongOptions, std::vector<std::string>{"b"});
  EXPECT_TRUE(flags.passwordIndependentInput);
  // removeProtections compares a given password's start hash with this value, so the original
  // password still removes markers.
  EXPECT_EQ(flags.trailerStartHash, startHash(files, "secret"));
}

// A stop before the exam answers its exit status once it has said why: on
// standard error, but for the prompt of a run that has nothing to run.
TEST_F(PrepareExamTest, StopsAnswerTheirExitStatus) {
  // The block in old.txt makes the set-up stop after the file has loaded.
  dir.write("old.txt", "[CONFIG]minVersion=999[/CONFIG][Q]Q?[1]a[0]b");
  const std::string missing = dir.file("missing.txt");
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> words;
    std::string said;
    bool onStandardOutput;
    int status;
  } cases[] = {
      {"generated exercise printed", "", {"--print", "no-such-exercise"}, "No questions to show...\n", false, 0},
      {"no file", "", {"--terminal"}, "Type Quizmill --help for more info...\n", true, 0},
      {"no file to export", "", {"--exportToCSV", "q.csv"}, "Type Quizmill --help for more info...\n", false, 1},
      {"file that does not open", missing, {}, "missing.txt) can't be read", false, 0},
      {"its protections to remove", missing, {"--removeRunOnlyOnceProtections", missing},
       "the password is wrong...\n", false, 1},
      {"set-up that stops", dir.file("old.txt"), {}, "Exiting!!!\n", false, 0},
      {"export it stops", dir.file("old.txt"), {"--exportToCSV", "q.csv"}, "Exiting!!!\n", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    files.currentFile = c.file;
    const CommandLine commandLine = qmtest::commandLineOf(c.words);
    LoadedExam exam;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<int> stop =
        prepareExam(commandLine, run, files, {}, "", exam, flags, systemClocks(), random.source());
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stop, c.status);
    const std::string& said = c.onStandardOutput ? out : err;
    EXPECT_NE(said.find(c.said), std::string::npos) << "out: " << out << "\nerr: " << err;
    // The stream that said nothing must stay empty.
    EXPECT_EQ((c.onStandardOutput ? err : out), "");
  }
}

}  // namespace
}  // namespace qm
