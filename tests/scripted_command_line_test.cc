// The command line as scripts use it, through the real program: what it
// refuses before it reads or writes anything (exit status 2), what it names
// (status 1), and standard output holding only what a command produces, a
// failed write of it being a failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "security/run_once_markers.h"
#include "support/deadline.h"
#include "support/full_disk.h"
#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::runQuizmill;
using qmtest::TempDir;

const std::string kScriptedExam = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n";

// In `dir`, which is also the home folder, with no display.
qmtest::RunOptions studentHomeIn(const TempDir& dir) { return qmtest::StudentAtTerminal::optionsFor(dir); }

// What a row expects of a stream: the whole text, or a piece of it.
struct Said {
  std::string text;
  bool whole = true;
};
Said exactly(std::string text) { return {std::move(text), true}; }
Said containing(std::string text) { return {std::move(text), false}; }

void expectSaid(const std::string& actual, const Said& said, const char* stream) {
  if (said.whole) {
    EXPECT_EQ(actual, said.text) << stream;
  } else {
    EXPECT_NE(actual.find(said.text), std::string::npos) << stream << ": " << actual;
  }
}

// The examples of a teacher's scripts, one row each, run in one folder that
// holds a.txt and b.txt and exam.txt with its exam.txt.qm enciphered under
// "secret", which no row may change.
TEST(ScriptedCommandLine, EachExampleGivesItsStatusAndItsStreams) {
  const struct {
    std::vector<std::string> args;
    int status;
    Said out, err;
  } rows[] = {
      // An option the program does not know is refused, with the nearest it knows.
      {{"--encryptFile", "exam.txt", "--pasword", "secret"}, 2, exactly(""),
       exactly("unknown option --pasword; did you mean --password?\n")},
      {{"--forceArguments", "exam.txt", "--exmMode", "--runOnlyonce", "--password", "secret"}, 2, exactly(""),
       exactly("unknown option --exmMode; did you mean --examMode?\n")},
      {{"exam.txt", "--exportToCvs", "out.csv"}, 2, exactly(""),
       exactly("unknown option --exportToCvs; did you mean --exportToCSV?\n")},
      {{"--makePasswordIndependant", "x.qm"}, 2, exactly(""),
       exactly("unknown option --makePasswordIndependant; did you mean --makePasswordIndependent?\n")},
      {{"--bogusFlag"}, 2, exactly(""), exactly("unknown option --bogusFlag\n")},
      // A value: after "=", or the next word whatever it is; never missing or empty.
      {{"--encryptFile", "a.txt", "--password=Secret9"}, 0,
       containing("Encrypting file using the password \"*******\" (used on reports also)...\n"), exactly("")},
      {{"--encryptFile", "b.txt", "--password", "-Secret9"}, 0,
       containing("Encrypting file using the password \"********\" (used on reports also)...\n"), exactly("")},
      {{"--encryptFile", "exam.txt", "--password", ""}, 2, exactly(""),
       exactly("option --password needs a value, not an empty one\n")},
      {{"--encryptFile", "exam.txt", "--password"}, 2, exactly(""), exactly("option --password needs a value\n")},
      // A switch takes no file: the help's own example runs the exam.
      {{"--examMode", "exam.txt", "--terminal"}, 0,
       containing("\nExam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit);\n"),
       exactly("QM: Reading file exam.txt...\n")},
      // One file for a command that takes one, one exam for a run.
      {{"a.txt", "b.txt", "--terminal"}, 2, exactly(""),
       exactly("a run takes one exam file, but 2 were given: a.txt, b.txt\n")},
      {{"--encryptFile", "a.txt", "b.txt"}, 2, exactly(""),
       exactly("--encryptFile takes one file, but 2 were given: a.txt, b.txt\n")},
      {{"a.txt", "b.txt", "--exportToCSV", "out.csv"}, 2, exactly(""),
       exactly("a run takes one exam file, but 2 were given: a.txt, b.txt\n")},
      // The rows alone on standard output.
      {{"exam.txt", "--exportToCSV", "--shuffleOptionsOff", "-q", "1"}, 0, exactly("\"Capital of France?\";\"Paris\";1\n\n"),
       exactly("QM: Reading file exam.txt...\n")},
      // Unknown exercises and languages, with the names known.
      {{"--print", "for-loops-od"}, 2, exactly(""),
       exactly("unknown exercise for-loops-od for --print; did you mean for-loops-odds? The exercises are: "
               "decimals-simple, for-loops-odds, for-loops-simple, precedence-medium, precedence-simple\n")},
      {{"--print", "for-loops-odds", "--progLang", "Pascal"}, 2, exactly(""),
       exactly("unknown language Pascal for --progLang; the languages are: c, cpp (or c++), java, cSharp (or c#, "
               "cs), python (or py)\n")},
      // A file that is not there is named, with the system's reason.
      {{"nosuch.txt", "--examMode"}, 1, exactly(""),
       exactly("The file provided (nosuch.txt) can't be read: No such file or directory...\n")},
      // A password-independent copy is one already.
      {{"--makePasswordIndependent", "exam.txt.qm", "--password", "secret"}, 0,
       containing("New password independent file saved as: exam.txt.qm.ind.qm\n"), exactly("")},
      {{"--makePasswordIndependent", "exam.txt.qm.ind.qm", "--password", "secret"}, 1, exactly(""),
       exactly("Operation failed: The file exam.txt.qm.ind.qm is password-independent already, nothing was "
               "written...\n")},
      // Exporting it says why it exports nothing.
      {{"exam.txt.qm.ind.qm", "--exportToCSV", "out.csv"}, 1, exactly(""),
       exactly("QM: Reading file exam.txt.qm.ind.qm...\nThe CSV data wasn't exported: the file (exam.txt.qm.ind.qm) "
               "was opened without its password, as a password-independent file opens, and only its password gives "
               "its questions out...\n")},
  };
  TempDir dir;
  dir.write("exam.txt", kScriptedExam);
  dir.write("a.txt", kScriptedExam);
  dir.write("b.txt", kScriptedExam);
  ASSERT_EQ(runQuizmill({"--encryptFile", "exam.txt", "--password", "secret"}, studentHomeIn(dir)).exitStatus, 0);
  const std::string enciphered = qm::readFileToString(dir.file("exam.txt.qm"));
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.args));
    const qmtest::RunResult result = runQuizmill(row.args, studentHomeIn(dir));
    EXPECT_EQ(result.exitStatus, row.status);
    expectSaid(result.out, row.out, "standard output");
    expectSaid(result.err, row.err, "standard error");
    EXPECT_EQ(qm::readFileToString(dir.file("exam.txt.qm")), enciphered);
  }
  EXPECT_FALSE(qm::fileExists(dir.file("out.csv")));
  EXPECT_FALSE(qm::fileExists(dir.file("exam.txt.qm.ind.qm.ind.qm")));
  // The passwords typed were the ones used, not the default one.
  EXPECT_EQ(runQuizmill({"--decryptFile", "a.txt.qm", "--password", "Secret9"}, studentHomeIn(dir)).exitStatus, 0);
  EXPECT_EQ(runQuizmill({"--decryptFile", "b.txt.qm", "--password=-Secret9"}, studentHomeIn(dir)).exitStatus, 0);
  EXPECT_EQ(runQuizmill({"--decryptFile", "b.txt.qm"}, studentHomeIn(dir)).exitStatus, 1);
}

// Each language in the spellings people type, in any case.
TEST(ScriptedCommandLine, LanguageNamesInAnyCase) {
  const struct {
    const char* name;
    const char* shows;
  } rows[] = {{"Python", "for i in range("}, {"C", "printf("},      {"CPP", "std::cout<<"},
              {"JAVA", "System.out."},     {"csharp", "Console.Write"}, {"C#", "Console.Write"}};
  TempDir dir;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const qmtest::RunResult result =
        runQuizmill({"--print", "for-loops-odds", "-q", "1", "--progLang", row.name}, studentHomeIn(dir));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find(row.shows), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

// What ends a sheet's script: standard error says what went wrong, the sheet
// holds only the sheet.
TEST(ScriptedCommandLine, MessagesNeverEndUpInTheSheet) {
  TempDir dir;
  // A settings file that cannot be read: the sheet is left empty.
  auto options = studentHomeIn(dir);
  options.environment["QUIZMILL_SETTINGS"] = dir.file("missing.conf");
  qmtest::RunResult result = runQuizmill({"--print", "for-loops-odds"}, options);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Installation settings: \"" + dir.file("missing.conf") +
                            "\" cannot be read (No such file or directory).\n");

  // A file that is not UTF-8, exported to standard output.
  dir.write("latin1.txt", "[Q]S\xE3o Paulo?\n[1]yes\n");
  result = runQuizmill({"latin1.txt", "--exportToCSV"}, studentHomeIn(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "\"S\xE3o Paulo?\";\"yes\";1\n\n");
  EXPECT_EQ(result.err,
            "QM: Reading file latin1.txt...\nLine 1 of the file provided (latin1.txt) isn't UTF-8 text: the file must "
            "be saved as UTF-8...\n");

  // An options file line the program does not take is named apart, and
  // passed over.
  dir.write(".QMargs.cfg", "--shuffleOptionsOf\n");
  result = runQuizmill({"--folderChallenge", "-n", "2"}, studentHomeIn(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(result.out.starts_with("#!/bin/python\n")) << result.out.substr(0, 80);
  EXPECT_EQ(result.err,
            "The options file \".QMargs.cfg\", line 1, was passed over: unknown option --shuffleOptionsOf; did you "
            "mean --shuffleOptionsOff?\n");
  std::filesystem::remove(dir.file(".QMargs.cfg"));

  // Another user's options file in a shared folder.
  if (::geteuid() == 0) {
    dir.write(".QMargs.cfg", "--examMode\n");
    ASSERT_EQ(::chown(dir.file(".QMargs.cfg").c_str(), qmtest::kOtherUser, qmtest::kOtherUser), 0);
    result = runQuizmill({"--folderChallenge", "-n", "2"}, studentHomeIn(dir));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.out.starts_with("#!/bin/python\n")) << result.out.substr(0, 80);
    EXPECT_TRUE(result.err.starts_with("The options file \".QMargs.cfg\" was ignored, as it belongs to another user"))
        << result.err;
  }
}

// `args` run with standard output sent where `redirection` says.
qmtest::RunResult runRedirected(const TempDir& dir, const std::string& redirection,
                                const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" " + redirection, qmtest::quizmillBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  auto options = studentHomeIn(dir);
  options.environment["QUIZMILL_SETTINGS"] = qmtest::fixtureSettingsFile();
  return qmtest::runCommand(argv, options);
}

// Every command whose output could not be written says so and fails: to a
// full device, and to a standard output that is closed.
TEST(ScriptedCommandLine, AFailedWriteOfStandardOutputIsAFailure) {
  TempDir dir;
  dir.write("exam.txt", kScriptedExam);
  const std::vector<std::string> commands[] = {
      {"--print", "for-loops-odds"},  {"--movingFolders"}, {"--folderChallenge"}, {"--cisco"},
      {"--help"},                     {"--createFilePermissions", "-q", "5"},
      {"exam.txt", "--exportToCSV"},  {"--encryptFile", "exam.txt"},
  };
  for (const std::string redirection : {"> /dev/full", ">&-"}) {
    for (const auto& args : commands) {
      SCOPED_TRACE(redirection + " " + ::testing::PrintToString(args));
      const qmtest::RunResult result = runRedirected(dir, redirection, args);
      EXPECT_EQ(result.exitStatus, 1);
      EXPECT_TRUE(result.err.ends_with("...\n") && result.err.find("Standard output couldn't be written") !=
                                                        std::string::npos)
          << result.err;
    }
  }
  // Standard output closed and never written to: nothing was lost.
  EXPECT_EQ(runRedirected(dir, ">&-", {"--decryptFile", "missing.qm"}).exitStatus, 1);
  const qmtest::RunResult quiet = runRedirected(dir, ">&-", {"--bogus"});
  EXPECT_EQ(quiet.exitStatus, 2);
  EXPECT_EQ(quiet.err, "unknown option --bogus\n");
}

// A sheet that fills the disk on its way is a failure, not a file cut short
// with status 0.
TEST(ScriptedCommandLine, ASheetOnAFullDiskIsAFailure) {
  if (const std::string why = qmtest::whyNoFullDisk(); !why.empty()) GTEST_SKIP() << why;
  TempDir dir;
  std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" > perms.txt", qmtest::quizmillBinary(),
                                   "--createFilePermissions", "-q", "2000", "--hardQuestions"};
  auto options = studentHomeIn(dir);
  options.environment["QUIZMILL_SETTINGS"] = qmtest::fixtureSettingsFile();
  const qmtest::RunResult result = qmtest::runCommand(qmtest::onAFullDisk(dir.path(), argv), options);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("Standard output couldn't be written"), std::string::npos) << result.err;
}

// An export of more questions than a run asks says how many it left out.
TEST(ScriptedCommandLine, AnExportSaysWhatTheDefaultStopLeftOut) {
  TempDir dir;
  std::string bank;
  for (int i = 1; i <= 100001; ++i) bank += "[Q]q" + std::to_string(i) + "\n[1]y\n";
  dir.write("bank.txt", bank);
  const qmtest::RunResult result =
      runQuizmill({"bank.txt", "--exportToCSV", "--shuffleQuestionsOff", "-q", "1"}, studentHomeIn(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err, "QM: Reading file bank.txt...\nAttention!!! The file has 100001 questions: the 2 after "
                        "question 99999 were left out...\n");
  EXPECT_TRUE(result.out.ends_with("\"q99999\";\"y\";1\n\n")) << result.out.substr(result.out.size() - 40);
}

// An export is no run: a run-only-once exam leaves no marker, and stops no
// student. Its protections go under the default password when the exam was
// enciphered without one.
TEST(ScriptedCommandLine, RunOnlyOnceExamsExportAndLoseTheirMarkersAsScriptsExpect) {
  TempDir dir;
  const std::string name = "once-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()) + ".txt";
  dir.write(name, "[CONFIG]runOnlyOnce=1;[/CONFIG]\n" + kScriptedExam);
  ASSERT_EQ(runQuizmill({"--encryptFile", name}, studentHomeIn(dir)).exitStatus, 0);
  const std::string exam = name + ".qm";
  const auto markers = qm::runOnlyOnceMarkerPaths(qm::MarkerFolders{dir.path(), "/run/", "/tmp/"}, exam);
  auto anyMarker = [&] {
    for (const std::string& marker : markers)
      if (qm::fileExists(marker)) return true;
    return false;
  };
  for (int i = 0; i < 2; ++i) EXPECT_EQ(runQuizmill({exam, "--exportToCSV", "q.csv"}, studentHomeIn(dir)).exitStatus, 0);
  EXPECT_FALSE(anyMarker());

  qmtest::RunResult result = runQuizmill({exam, "--terminal"}, studentHomeIn(dir));
  EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.err;
  EXPECT_TRUE(anyMarker());
  result = runQuizmill({"--removeRunOnlyOnceProtections", exam, "--terminal"}, studentHomeIn(dir));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("The run only once file protections were removed...\n"), std::string::npos)
      << result.out << result.err;
  for (const std::string& marker : markers) std::filesystem::remove(marker);
}

// A class list that is a FIFO (planted in a shared folder) is named and not
// waited on.
TEST(ScriptedCommandLine, AClassListThatIsAFifoIsRefused) {
  TempDir dir;
  dir.write("exam.txt", kScriptedExam);
  ASSERT_EQ(::mkfifo(dir.file("class.txt").c_str(), 0600), 0);
  auto options = studentHomeIn(dir);
  options.timeout = std::chrono::milliseconds(60000);
  const qmtest::RunResult result = runQuizmill({"exam.txt", "--students", "class.txt", "--terminal"}, options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find("The students list (class.txt) can't be read: it isn't a regular file...\n"),
            std::string::npos)
      << result.out;
}

// An exam of a long name: the teacher hears that its reports get shorter
// names, and a run keeps them under such a name; a name whose ".qm" fits is
// enciphered.
TEST(ScriptedCommandLine, LongExamNamesKeepTheirReports) {
  TempDir dir;
  const std::string longName = std::string(226, 'e') + ".txt";
  dir.write(longName, kScriptedExam);
  qmtest::RunResult result = runQuizmill({"--encryptFile", longName}, studentHomeIn(dir));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err, "The reports of the exam " + longName +
                            ".qm will have names cut short, as its name is too long to name them after it whole...\n");
  result = runQuizmill({longName + ".qm", "--terminal", "--writeReport"}, studentHomeIn(dir));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("Report saved as \""), std::string::npos) << result.out;
  size_t reports = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().ends_with(".report.qm")) ++reports;
  EXPECT_EQ(reports, 1u);  // the final one: no question was answered, so no temporary one

  const std::string longest = std::string(244, 'x');
  dir.write(longest, kScriptedExam);
  result = runQuizmill({"--encryptFile", longest}, studentHomeIn(dir));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(qm::fileExists(dir.file(longest + ".qm")));
}

// A signal that ends the program while it enciphers leaves no staged file
// beside the exam, wherever it comes.
TEST(ScriptedCommandLine, ASignalDuringAFileCommandLeavesNoTemporaryFile) {
  TempDir dir;
  std::string big = kScriptedExam;
  while (big.size() < (size_t{32} << 20)) big += "[Q]" + std::string(1000, 'x') + "\n[1]yes\n";
  dir.write("big.txt", big);
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    qmtest::RunOptions options = studentHomeIn(dir);
    options.environment["QUIZMILL_SETTINGS"] = qmtest::fixtureSettingsFile();
    qmtest::PtyProcess program(qmtest::quizmillCommand({"--encryptFile", "big.txt"}), options);
    // Once the staged file is there, the signal comes while it is written.
    const bool staged = qmtest::waitUntil(
        [&] {
          for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().starts_with("big.txt.qm.tmp")) return true;
          return qm::fileExists(dir.file("big.txt.qm"));
        },
        std::chrono::milliseconds(60000), std::chrono::milliseconds(1)) &&
                        !qm::fileExists(dir.file("big.txt.qm"));
    if (!staged) {
      program.wait();
      continue;  // the command was done before a look found its staged file
    }
    ASSERT_TRUE(program.sendSignal(SIGTERM));
    program.wait();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_FALSE(entry.path().filename().string().starts_with("big.txt.qm.tmp")) << entry.path();
    std::filesystem::remove(dir.file("big.txt.qm"));
  }
}

}  // namespace
