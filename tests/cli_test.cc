// The program's start: prompt, help, options file and exit statuses, run as
// the real binary with standard input closed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/process.h"
#include "support/temp_dir.h"
#include "util/files.h"
#include "util/text.h"

namespace {

using qmtest::runQuizmill;

const std::string kCommandPrompt = "What do you want to do? (QM v1.10)\nType Quizmill --help for more info...\n";

qmtest::RunOptions in(const qmtest::TempDir& dir) {
  qmtest::RunOptions options;
  options.workingDirectory = dir.path();
  return options;
}

TEST(CommandLine, NoArgumentPrintsThePrompt) {
  qmtest::TempDir dir;
  auto result = runQuizmill({}, in(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, kCommandPrompt);
  EXPECT_EQ(result.err, "");
}

TEST(CommandLine, OptionsFileFlagCountsAsAnArgument) {
  qmtest::TempDir dir;
  dir.write(".QMargs.cfg", "--examMode\n");
  auto result = runQuizmill({}, in(dir));
  EXPECT_EQ(result.exitStatus, 0);
  // No file to run: the session's own prompt lines.
  EXPECT_EQ(result.out, kCommandPrompt);
}

// Whatever an options file of a size that counts holds, a run reads what
// flags it finds and goes on: it never crashes nor hangs on it. One just
// past the size of any options file is ignored unread, with its line.
TEST(CommandLine, NothingAnOptionsFileHoldsStopsARun) {
  using namespace std::string_literals;
  const std::string exam = "[Q]Pick?\n[1]yes\n[0]no\n";
  const std::string limit(64 * 1024, '-');
  const struct {
    const char* name;
    std::string text;
    bool ignored;
  } cases[] = {
      {"NUL bytes", "--retryOff\0--examMode\0\0\n"s, false},
      {"one long flag of the largest size", limit, false},
      {"dashes and blanks of the largest size", std::string(32 * 1024, ' ') + std::string(32 * 1024, '-'), false},
      {"line ends alone", std::string(64 * 1024, '\n'), false},
      {"carriage returns and Latin-1", "--retryOff\r\n--\xe9xamMode\r\n\r"s, false},
      {"one byte more than the largest size", limit + "-", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qmtest::TempDir dir;
    dir.write("exam.txt", exam);
    dir.write(".QMargs.cfg", c.text);
    const auto result = runQuizmill({"exam.txt", "--terminal"}, in(dir));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err.starts_with("The options file \".QMargs.cfg\" was ignored, as it is larger than 64 KiB...\n"),
              c.ignored)
        << result.err.substr(0, 200);
    EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.out.substr(0, 200);
  }
}

TEST(CommandLine, HelpWinsOverFilesAndIsPrintedWhole) {
  qmtest::TempDir dir;
  const std::string exam = dir.write("exam.txt", "[Q]Question?[1]yes[0]no");
  auto result = runQuizmill({"--help", exam}, in(dir));
  EXPECT_EQ(result.exitStatus, 0);
  const std::string& out = result.out;
  // Into a pipe or a file (`--help > help.txt`) it holds no screen-control
  // code; on a terminal it clears the screen first.
  EXPECT_EQ(out.rfind("\n\n/***********************************************/\n", 0), 0u);
  qmtest::PtyProcess terminal(qmtest::quizmillCommand({"--help"}), in(dir));
  ASSERT_TRUE(terminal.waitFor("FINAL CREDITS")) << terminal.output();
  EXPECT_EQ(terminal.output().rfind("\033[2J\033[H\r\n\r\n/****", 0), 0u) << terminal.output().substr(0, 80);
  EXPECT_EQ(out.find("Reading file"), std::string::npos);
  const char* titles[] = {"/*********** PROGRAMMING EXERCISES... **********/",
                          "/************** GLOBAL OPTIONS... **************/",
                          "/********** FERRAMENTAS FORMATIVAS... **********/",
                          "/*********** AUTENTICAÇÃO VIA WEB... ***********/",
                          "/*** CRIAR EXERCÍCIOS PARA PRATICAR LINUX... ***/",
                          "/******* HOW TO CREATE QUESTION FILES... *******/",
                          "/*************** FINAL CREDITS... **************/"};
  size_t at = 0;
  for (const char* title : titles) {
    const std::string header = std::string("/***********************************************/\n") + title +
                               "\n/***********************************************/\n\n";
    size_t found = out.find(header, at);
    ASSERT_NE(found, std::string::npos) << title;
    at = found + header.size();
  }
  EXPECT_NE(out.find("\n--minVersion <numero> -> Versão mínima do software requerida pelo exame. \"99\" "
                     "corresponde a \"0.99\"...\n"),
            std::string::npos);
  EXPECT_NE(out.find("\nDefinir utilizador a autenticar via web ao correr exame: --webAuthUser dovrin\n\n\n\n/"),
            std::string::npos);
  EXPECT_NE(out.find("\nQuizmill Version 1.10.\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
}

// A switch never takes the file after it as its value, and a run takes one
// exam file: two are a usage error that names them.
TEST(CommandLine, OneExamFileRunsWhereverItStands) {
  qmtest::TempDir dir;
  dir.write("a.txt", "[Q]A?[1]y");
  dir.write("b.txt", "[Q]B?[1]y");
  auto result = runQuizmill({"a.txt", "b.txt", "--terminal"}, in(dir));
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.err, "a run takes one exam file, but 2 were given: a.txt, b.txt\n");
  EXPECT_EQ(result.out, "");

  result = runQuizmill({"--examMode", "a.txt", "--terminal"}, in(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err.rfind("QM: Reading file a.txt...\n", 0), 0u) << result.err;
  EXPECT_NE(result.out.find("\nExam Mode: On (CTRL+C exit shortcut disabled"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nInput File: a.txt\n"), std::string::npos) << result.out;
}

// A settings file that applies but cannot be used stops the program before
// it touches any file: enciphering with other values than the school's would
// hand out files that every stock build opens.
TEST(CommandLine, InstallationSettingsProblemsStopTheProgramAndNeverShowTheValues) {
  qmtest::TempDir dir;
  dir.write("exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n");
  const std::string salt = "passwordSalt=s\n", marker = "independentMarker=" + std::string(64, 'a') + "\n";
  dir.write("bad.conf", "defaultPassword=Secret-Value-That-Must-Not-Show\n");
  dir.write("tab.conf", "defaultPassword=Secret\tValue\n" + salt + marker);
  dir.write("twice.conf", "defaultPassword=Secret-Value\n" + salt + marker + "defaultPassword=Other-Secret\n");
  dir.write("unknown.conf", "defaultPassword=Secret-Value\n" + salt + "passwrodSalt=Secret-Value\n" + marker);
  const struct {
    std::string file;
    std::string reason;  // after the file's name in quotes
  } cases[] = {
      {dir.file("missing.conf"), "cannot be read (No such file or directory)"},
      {dir.path(), "is not a file"},
      // Set but empty, as "QUIZMILL_SETTINGS=$UNSET" leaves it: no file, and
      // never the next one in its place.
      {"", "QUIZMILL_SETTINGS is set but names no file"},
      {dir.file("bad.conf"), "is not valid (passwordSalt is missing)"},
      {dir.file("tab.conf"), "is not valid (defaultPassword on line 1 holds a character that is not printable ASCII)"},
      {dir.file("twice.conf"), "is not valid (defaultPassword given twice, on lines 1 and 4)"},
      {dir.file("unknown.conf"), "is not valid (unknown key \"passwrodSalt\" on line 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto options = in(dir);
    options.environment["QUIZMILL_SETTINGS"] = c.file;
    std::string said = "Installation settings: ";
    if (!c.file.empty()) said.append("\"").append(c.file).append("\" ");
    said.append(c.reason).append(".\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--encryptFile", "exam.txt", "--password", "secret"},
          std::vector<std::string>{"exam.txt", "--terminal", "--examMode"}, std::vector<std::string>{"--help"}}) {
      const auto result = runQuizmill(args, options);
      EXPECT_EQ(result.exitStatus, 1);
      EXPECT_EQ(result.err, said);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err.find("Secret"), std::string::npos);
      EXPECT_EQ(dir.entryCount(), 5u);  // neither an enciphered file nor a report
    }
  }
}

// Blanks inside the default password and the salt are part of them: a school
// may choose such values, and its files encipher and open as any others.
TEST(CommandLine, ABlankInsideTheInstallationValuesIsKept) {
  qmtest::TempDir dir;
  const std::string exam = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n";
  dir.write("exam.txt", exam);
  const std::string marker = "independentMarker=" + std::string(64, 'a') + "\n";
  auto options = in(dir);
  options.environment["QUIZMILL_SETTINGS"] =
      dir.write("blanks.conf", "defaultPassword=our school\npasswordSalt=a salt\n" + marker);
  auto result = runQuizmill({"--encryptFile", "exam.txt"}, options);
  ASSERT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_TRUE(result.out.starts_with("Encrypting file using the default password")) << result.out;
  result = runQuizmill({"exam.txt.qm", "--exportToCSV", ""}, options);
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_NE(result.out.find("\"Capital of France?\";"), std::string::npos) << result.out;

  // Other values, blanks left out, do not open it.
  options.environment["QUIZMILL_SETTINGS"] =
      dir.write("joined.conf", "defaultPassword=ourschool\npasswordSalt=asalt\n" + marker);
  result = runQuizmill({"exam.txt.qm", "--exportToCSV", ""}, options);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("The file provided (exam.txt.qm) doesn't open: it needs its password (--password), or "
                            "the file was made with other installation settings than " + dir.file("joined.conf") +
                            "...\n"),
            std::string::npos)
      << result.err;
}

// What an administrator's editor may add (a byte-order mark, CRLF line ends,
// blanks around "=" and at the ends of values) leaves the values as they are.
TEST(CommandLine, InstallationSettingsAsEditorsSaveThemGiveTheSameValues) {
  qmtest::TempDir dir;
  dir.write("exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n");
  auto startHash = [&](const std::string& settings) {
    auto options = in(dir);
    options.environment["QUIZMILL_SETTINGS"] = settings;
    const auto result = runQuizmill({"--encryptFile", "exam.txt", "--password", "secret"}, options);
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    const size_t at = result.out.find("This is the hash to start the exams: ");
    return at == std::string::npos ? std::string() : result.out.substr(at);
  };
  const std::string fixture = qm::readFileToString(qmtest::fixtureSettingsFile());
  std::string edited = "\xEF\xBB\xBF";
  std::vector<std::string> lines;
  qm::splitByChar(lines, fixture, '\n');
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    edited += eq == std::string::npos || line.starts_with("#")
                  ? line + "\r\n"
                  : line.substr(0, eq) + " = " + line.substr(eq + 1) + " \t\r\n";
  }
  const std::string expected = startHash(qmtest::fixtureSettingsFile());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(startHash(dir.write("edited.conf", edited)), expected);
  EXPECT_NE(startHash(std::string(QM_SHARE_DIR) + "/settings.conf"), expected);  // not the shipped values
}

TEST(CommandLine, ClosedOrEmptyStandardInputNeverHangs) {
  qmtest::TempDir dir;
  auto options = in(dir);
  options.timeout = std::chrono::milliseconds(20000);
  for (auto input : {std::optional<std::string>(), std::optional<std::string>("")}) {
    options.standardInput = input;
    auto result = runQuizmill({"--examMode"}, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
  }
}

// Scripts that encipher a class's files, or export them, see every failure
// in the exit status: 2 when the command line is wrong, 1 when the command
// failed or refused (said on standard error alone), 0 when it did its work.
// Rows run in order in one folder; a row may use what earlier rows wrote.
TEST(CommandLine, ExitStatusSaysWhetherACommandDidItsWork) {
  qmtest::TempDir dir;
  const std::string exam = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n";
  dir.write("exam.txt", exam);
  dir.write("locked.txt", exam);
  dir.write("boxed.txt", exam);
  dir.write("badblock.txt", "[CONFIG]note=[/CONFI\nG][/CONFIG]" + exam);
  dir.write("newer.txt", "[CONFIG]minVersion=999;[/CONFIG]" + exam);
  // A folder with something in it stands where the output would go.
  for (const char* output : {"boxed.txt.qm", "exam.txt.qm.ind.qm.txt"}) {
    ::mkdir(dir.file(output).c_str(), 0700);
    dir.write(std::string(output) + "/keep", "");
  }
  const struct {
    std::vector<std::string> args;
    int status;
  } rows[] = {
      {{"--encryptFile"}, 2},
      {{"--encryptFile", "missing.txt"}, 1},
      {{"--encryptFile", "badblock.txt"}, 1},
      {{"--encryptFile", "boxed.txt"}, 1},
      {{"--encryptFile", "exam.txt"}, 0},
      {{"--encryptFile", "locked.txt", "--notDecryptable"}, 0},
      {{"--forceArguments", "missing.txt", "--examMode"}, 1},
      {{"--forceArguments", "badblock.txt", "--examMode"}, 1},
      {{"--forceArguments", "exam.txt", "--webAuthUrl", "http://127.0.0.1/a.php?x=1"}, 1},
      {{"--forceArguments", "boxed.txt", "--examMode"}, 1},
      {{"--forceArguments", "boxed.txt", "--notDecryptable"}, 1},
      {{"--forceArguments", "exam.txt", "--examMode", "--notDecryptable", "0"}, 0},
      {{"--encryptFile", "exam.txt"}, 0},  // decryptable again for the rows below
      {{"--makePasswordIndependent"}, 2},
      {{"--makePasswordIndependent", "exam.txt"}, 1},  // plain text
      {{"--makePasswordIndependent", "exam.txt.qm", "--password", "wrong"}, 1},
      {{"--makePasswordIndependent", "exam.txt.qm"}, 0},
      {{"--decryptFile", "missing.qm"}, 1},
      {{"--decryptFile", "exam.txt"}, 1},  // plain text
      {{"--decryptFile", "exam.txt.qm", "--password", "wrong"}, 1},
      {{"--decryptFile", "locked.txt.qm"}, 1},
      {{"--decryptFile", "exam.txt.qm.ind.qm"}, 1},  // its output can't be written
      {{"--decryptFile", "exam.txt.qm"}, 0},
      {{"exam.txt.qm", "--exportToCSV", "q.csv"}, 0},
      {{"exam.txt", "--exportToCSV", ""}, 0},
      {{"exam.txt", "--exportToCSV", "missing/q.csv"}, 1},
      {{"locked.txt.qm", "--exportToCSV", "q.csv"}, 1},
      {{"exam.txt.qm.ind.qm", "--exportToCSV", "q.csv"}, 1},  // opened without the password
      {{"exam.txt.qm", "--password", "wrong", "--exportToCSV", "q.csv"}, 1},
      {{"--exportToCSV", "q.csv"}, 1},  // no exam
      {{"newer.txt", "--exportToCSV", "q.csv"}, 1},  // stops before its questions
      {{"newer.txt", "--terminal"}, 0},             // an orderly stop of a run
      {{"exam.txt.qm", "--password", "wrong", "--terminal"}, 0},  // so is a file that does not open
      {{"--createFilePermissions", "-q", "2"}, 0},
      {{"--movingFolders", "-q", "2"}, 0},
      {{"--folderChallenge", "-n", "2"}, 0},
  };
  for (const auto& row : rows) {
    auto result = runQuizmill(row.args, in(dir));
    EXPECT_EQ(result.exitStatus, row.status) << ::testing::PrintToString(row.args) << "\n" << result.err;
    if (row.status != 0) {
      EXPECT_EQ(result.out, "") << ::testing::PrintToString(row.args);
      EXPECT_NE(result.err, "") << ::testing::PrintToString(row.args);
    }
  }
}

}  // namespace
