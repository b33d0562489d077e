// Files as common editors save them, run through the real program: a UTF-8
// byte-order mark before the text of a question file, a class list or the
// options file; question files, class lists and options files saved as
// UTF-16; question files and class lists saved as Latin-1; and files that do
// not open at all.
#include <gtest/gtest.h>

#include <ostream>

#include "config/settings.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "support/fixture_keys.h"
#include "support/mistaken_ciphertext.h"
#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using namespace std::string_literals;
using qmtest::runQuizmill;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;
using qmtest::withArgs;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kForcedExamFile = "[CONFIG]examMode=1;[/CONFIG]\n[Q]Capital of France?\n[1]Paris\n[0]Rome\n";
const std::string kForcedExamLine =
    "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); (Forced)\n";

class FileEncodingsTest : public ::testing::Test {
 protected:
  void SetUp() override { qm::initGlobalState(); }

  // Runs the program in the folder, standard input closed. A command that
  // failed says why on standard error alone.
  qmtest::RunResult run(const std::vector<std::string>& args, int status = 0) {
    auto result = runQuizmill(args, StudentAtTerminal::optionsFor(dir));
    EXPECT_EQ(result.exitStatus, status) << ::testing::PrintToString(args) << "\n" << result.err;
    if (status != 0) {
      EXPECT_EQ(result.out, "") << ::testing::PrintToString(args);
    }
    return result;
  }

  qm::ExamInUse keys = qmtest::fixtureKeys();
  TempDir dir;
};

// A mark before "[CONFIG]" must not turn a forced exam into practice: not in a
// plain file, not in one enciphered from it, not in a text that was enciphered
// with the mark in front (as another program may have done).
TEST_F(FileEncodingsTest, AByteOrderMarkBeforeTheBlockKeepsTheExamForced) {
  dir.write("plain.txt", kBom + kForcedExamFile);
  run({"--encryptFile", "plain.txt"});
  ASSERT_TRUE(qm::writeEncryptedFile(keys, dir.file("marked"), keys.defaultPassword, kBom + kForcedExamFile, true));
  run({"--makePasswordIndependent", "marked.qm"});
  for (const char* file : {"plain.txt", "plain.txt.qm", "marked.qm", "marked.qm.ind.qm"}) {
    const auto result = run({file, "--terminal"});
    EXPECT_NE(result.out.find(kForcedExamLine), std::string::npos) << file << "\n" << result.out;
    EXPECT_NE(result.out.find("Quizz: 1 questions loaded!"), std::string::npos) << file;
  }
}

TEST_F(FileEncodingsTest, AByteOrderMarkBeforeTheOptionsFileOrTheClassList) {
  dir.write("exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n");
  dir.write(".QMargs.cfg", kBom + "--examMode\n");
  const auto result = run({"exam.txt", "--terminal"});
  EXPECT_NE(result.out.find("Exam Mode: On (CTRL+C exit shortcut disabled"), std::string::npos) << result.out;
  std::remove(dir.file(".QMargs.cfg").c_str());

  dir.write("class.txt", kBom + "Ana\r\n");
  StudentAtTerminal student(dir, {"exam.txt", "--students", "class.txt", "--terminal", "--shuffleOptionsOff"});
  student.press(" ", "Capital of France?");
  const std::string shown = student.sinceLastKey();
  EXPECT_NE(shown.find("Ana:\nCapital of France?\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find(kBom), std::string::npos) << shown;
  student.press("1", "1/1 done (1/1 right)");
}

// Writes `text` (ASCII) as UTF-16 with the given byte-order mark ("" for none).
std::string utf16(const std::string& text, bool bigEndian, const std::string& mark) {
  std::string bytes = mark;
  for (char c : text) bytes += bigEndian ? "\0"s + c : std::string(1, c) + '\0';
  return bytes;
}

// A file saved as UTF-16 is named as such, by a run and by every file
// command, instead of being blamed on the password or enciphered as it is.
// One test per file: each runs the program six times.
struct Utf16File {
  std::string name, bytes;
};

void PrintTo(const Utf16File& file, std::ostream* out) { *out << file.name; }

class Utf16FilesAreNamedAndRefused : public FileEncodingsTest,
                                     public ::testing::WithParamInterface<Utf16File> {};

TEST_P(Utf16FilesAreNamedAndRefused, ByEveryCommand) {
  const Utf16File& f = GetParam();
  dir.write(f.name, f.bytes);
  const std::string line = "The file provided (" + f.name + ") is UTF-16 text: save it as UTF-8 and try again...\n";
  // The run stops after that line: nothing of the file is asked.
  const auto ran = run({f.name, "--terminal"});
  EXPECT_EQ(ran.err, "QM: Reading file " + f.name + "...\n" + line);
  EXPECT_EQ(ran.out, "");
  EXPECT_TRUE(run({f.name, "--exportToCSV", "q.csv"}, 1).err.ends_with(line)) << f.name;
  EXPECT_EQ(run({"--encryptFile", f.name}, 1).err, line);
  EXPECT_EQ(run({"--forceArguments", f.name, "--examMode"}, 1).err, line);
  EXPECT_EQ(run({"--decryptFile", f.name}, 1).err, "Decrypting the file using the default password...\n" + line);
  EXPECT_EQ(run({"--makePasswordIndependent", f.name}, 1).err,
            line + "Failed to make this file password-independent...\n");
  EXPECT_FALSE(qm::fileExists(dir.file(f.name + ".qm"))) << f.name;
}

const std::string kUtf16Exam = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n";

INSTANTIATE_TEST_SUITE_P(
    Files, Utf16FilesAreNamedAndRefused,
    ::testing::Values(Utf16File{"le.txt", utf16(kUtf16Exam, false, "\xFF\xFE")},
                      Utf16File{"be.txt", utf16(kUtf16Exam, true, "\xFE\xFF")},
                      Utf16File{"bare.txt", utf16(kUtf16Exam, false, "")},
                      Utf16File{"cyrillic.txt", "\xFF\xFE\x1F\x04\x40\x04\x38\x04"},  // the mark alone tells
                      // Characters whose bytes spell "[Q]": never taken for
                      // questions, nor enciphered, however long.
                      Utf16File{"cjk.txt", "\xFF\xFE[Q]N"},
                      Utf16File{"cjk16.txt", "\xFF\xFE[Q]N\x11\x4E\x2D\x4E\x87\x65\x57\x5B\x8B\x4F"},
                      Utf16File{"be-tag.txt", "\xFE\xFF[Q]\0"s}),
    [](const ::testing::TestParamInfo<Utf16File>& info) {
      std::string name = info.param.name.substr(0, info.param.name.find('.'));
      std::erase(name, '-');
      return name;
    });

// An enciphered file may start with the two bytes of a UTF-16 byte-order mark
// (one in 32768 does): it still opens under its password, and is never taken
// for plain text. Under another password it does not open, and the mark names
// it UTF-16, as it does for every file that does not open.
TEST_F(FileEncodingsTest, CiphertextStartingLikeUtf16StillOpens) {
  const std::string& password = keys.defaultPassword;
  std::string cipher;
  for (int i = 0; !cipher.starts_with("\xFF\xFE"); ++i) {
    std::string text = "[Q]" + std::to_string(i) + "?\n[1]yes\n[0]no\n";
    cipher.clear();
    ASSERT_TRUE(qm::aesEncryptBytes(keys, text, password, cipher, true));
  }
  dir.write("exam.qm", cipher);
  const std::string line = "The file provided (exam.qm) is UTF-16 text: save it as UTF-8 and try again...\n";
  EXPECT_TRUE(run({"exam.qm", "--terminal", "--password", "wrong"}).err.ends_with(line));
  EXPECT_EQ(run({"--decryptFile", "exam.qm", "--password", "wrong"}, 1).err,
            "Decrypting the file using the password \"*****\"...\n" + line);
  EXPECT_NE(run({"exam.qm", "--terminal"}).out.find("Quizz: 1 questions loaded!"), std::string::npos);
  EXPECT_NE(run({"--decryptFile", "exam.qm"}).out.find("Decrypted file saved as exam.qm.txt...\n"), std::string::npos);
}

// A file the loader refuses gives no questions: the run stops after the one
// line that says why, whatever bytes of the file look like a tag.
TEST_F(FileEncodingsTest, AFileThatDoesNotOpenRunsNothing) {
  dir.write("nul.txt", "\0[Q]Is this a question?[1]yes[0]no"s);
  // An exam enciphered under a password, whose ciphertext holds "[Q]" (and
  // a 0x00 byte, so that it is not taken for plain text), run without it.
  const std::string password = "teacher secret";
  const std::string tagBlock = qmtest::blockEncipheringToQuestionTag(password);
  std::string cipher;
  for (int n = 0; cipher.find('\0') == std::string::npos; ++n) {
    ASSERT_LT(n, 1000);
    std::string text = tagBlock + "\n[Q]What is 2+2? (" + std::to_string(n) + ")[1]4[0]5\n[I]Sums.";
    cipher.clear();
    ASSERT_TRUE(qm::aesEncryptBytes(keys, text, password, cipher, true));
  }
  ASSERT_NE(cipher.find("[Q]"), std::string::npos);
  dir.write("exam.qm", cipher);
  ASSERT_NE(run({"exam.qm", "--terminal", "--password", password}).out.find("Quizz: 1 questions loaded!"),
            std::string::npos);

  const std::string nulLine = "The file provided (nul.txt) isn't an encrypted file...\n";
  const std::pair<const char*, std::string> files[] = {
      {"nul.txt", nulLine},
      {"exam.qm", "The file provided (exam.qm) doesn't open: it needs its password (--password), or the file was "
                  "made with other installation settings than " + qmtest::fixtureSettingsFile() + "...\n"}};
  for (const auto& [name, line] : files) {
    const auto result = run({name, "--terminal", "--retryOff"});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "QM: Reading file " + std::string(name) + "...\n" + line);
  }
  // A CSV export of such a file has nothing to export.
  EXPECT_EQ(run({"nul.txt", "--exportToCSV", "q.csv"}, 1).err, "QM: Reading file nul.txt...\n" + nulLine);
  EXPECT_FALSE(qm::fileExists(dir.file("q.csv")));
}

// A class list or an options file saved as UTF-16 gets the line a question
// file gets, and is not used: no name with NUL bytes reaches a report, no
// flag of the file counts. The run goes on.
TEST_F(FileEncodingsTest, Utf16ClassListsAndOptionsFilesAreNamedAndNotUsed) {
  dir.write("exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n");
  dir.write("class.txt", utf16("Ana\nRui\n", false, "\xFF\xFE"));
  StudentAtTerminal student(dir, {"exam.txt", "--students", "class.txt", "--terminal", "--shuffleOptionsOff",
                                  "--retryOff"});
  // The terminal is cleared when the run starts: the line comes after that.
  student.expect("Ready!");
  EXPECT_NE(student.screen().find(
                "\033[3JThe file provided (class.txt) is UTF-16 text: save it as UTF-8 and try again...\nLoading...\n"),
            std::string::npos)
      << student.screen();
  student.press(" ", "2. Rome");
  student.press("1", "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  EXPECT_EQ(student.screen().find('\0'), std::string::npos);  // no name of NUL bytes shown

  dir.write(".QMargs.cfg", utf16("--examMode\n", true, "\xFE\xFF"));
  const auto result = run({"exam.txt", "--terminal"});
  EXPECT_EQ(result.err.rfind("The file provided (.QMargs.cfg) is UTF-16 text: save it as UTF-8 and try again...\n", 0),
            0u)
      << result.err;
  EXPECT_NE(result.out.find("Exam Mode: Off"), std::string::npos) << result.out;
}

// A question file saved as Latin-1 ("ANSI"): a run names its first line that
// is not UTF-8 where the student sees it, and goes on (files enciphered from
// such a text earlier keep working); the commands that encipher refuse it.
TEST_F(FileEncodingsTest, Latin1FilesAreNamedRunAndAreNotEnciphered) {
  const std::string latin1 = "[Q]Capital of the state of S\xE3o Paulo?\n[1]S\xE3o Paulo\n[0]Santos\n";
  const std::string text = "[Q]Which city?\n[1]Lisbon\n[0]Porto\n" + latin1;
  dir.write("latin1.txt", text);
  ASSERT_TRUE(qm::writeEncryptedFile(keys, dir.file("older"), keys.defaultPassword, text, true));
  for (const char* name : {"latin1.txt", "older.qm"}) {
    SCOPED_TRACE(name);
    StudentAtTerminal student(dir, {name, "--terminal", "--retryOff", "--shuffleQuestionsOff"});
    student.expect("Ready!");
    EXPECT_NE(student.screen().find("\033[3JLine 4 of the file provided (" + std::string(name) +
                                    ") isn't UTF-8 text: the file must be saved as UTF-8...\nLoading...\n"),
              std::string::npos)
        << student.screen();
    EXPECT_NE(student.screen().find("Quizz: 2 questions loaded!"), std::string::npos);
    student.press(" ", "Which city?");
    student.press("1", "1/2 done");
    student.press(" ", "Capital of the state");
    student.press("1", "Finito");
    EXPECT_EQ(student.exitStatus(), 0);
  }

  const std::string line = "Line 4 of the file provided (latin1.txt) isn't UTF-8 text: the file must be saved as UTF-8...\n";
  // An export shows no introduction: the line comes before its own.
  const auto exported = run({"latin1.txt", "--exportToCSV", "q.csv"});
  EXPECT_EQ(exported.err, "QM: Reading file latin1.txt...\n" + line);
  EXPECT_EQ(exported.out, "The CSV data was saved on the \"q.csv\" file...\n");
  EXPECT_EQ(run({"--encryptFile", "latin1.txt"}, 1).err, line);
  EXPECT_EQ(run({"--forceArguments", "latin1.txt", "--examMode"}, 1).err, line);
  EXPECT_FALSE(qm::fileExists(dir.file("latin1.txt.qm")));
  EXPECT_EQ(run({"--makePasswordIndependent", "older.qm"}, 1).err,
            "Line 4 of the file provided (older.qm) isn't UTF-8 text: the file must be saved as UTF-8...\n"
            "Failed to make this file password-independent...\n");
  EXPECT_FALSE(qm::fileExists(dir.file("older.qm.ind.qm")));

  // The same file saved as UTF-8 is taken without a word.
  dir.write("utf8.txt", "[Q]Capital?\n[1]S\xC3\xA3o Paulo\n[0]Santos\n");
  const auto enciphered = run({"--encryptFile", "utf8.txt"});
  EXPECT_EQ((enciphered.out + enciphered.err).find("UTF-8"), std::string::npos);
  const auto ran = run({"utf8.txt.qm", "--terminal"});
  EXPECT_EQ((ran.out + ran.err).find("UTF-8"), std::string::npos);

  // An enciphered file given again is no text an editor could save: it is
  // named as enciphered, under the password given or any other.
  for (const std::vector<std::string>& password : {std::vector<std::string>{}, {"--password", "other"}}) {
    EXPECT_EQ(run(withArgs({"--encryptFile", "utf8.txt.qm"}, password), 1).err,
              "Encryption failed: The file utf8.txt.qm is already encrypted, nothing was written...\n");
    EXPECT_EQ(run(withArgs({"--forceArguments", "utf8.txt.qm", "--examMode"}, password), 1).err,
              "Operation failed: The file utf8.txt.qm is already encrypted, nothing was written...\n");
  }
  EXPECT_FALSE(qm::fileExists(dir.file("utf8.txt.qm.qm")));
}

// A file from a word processor or a Mac, saved with CRLF line ends: a
// no-break space, an accent written as a mark of its own after its letter,
// and the DOS end-of-file byte after the last line. What looks like the
// answer is the answer, in a plain file and in the copies enciphered from it
// (their bytes keep the end-of-file byte).
TEST_F(FileEncodingsTest, AnswersThatLookRightInAWordProcessorFileAreRight) {
  const std::string text =
      "[Q]Go to the temporary folder\r\n[W]cd\u00A0/tmp\r\n\r\n"
      "[Q]Largest city of Brazil?\r\n[W]Sa\u0303o\u00A0Paulo\r\n\u00A0\r\n\r\n"
      "[Q]Show the current folder\r\n[W]pwd\r\n\x1A";
  dir.write("exam.txt", text);
  run({"--encryptFile", "exam.txt"});
  run({"--makePasswordIndependent", "exam.txt.qm"});
  run({"--decryptFile", "exam.txt.qm"});
  EXPECT_EQ(qm::readFileToString(dir.file("exam.txt.qm.txt")), text);

  const struct {
    const char* file;
    const char* city;  // as the student types it
  } cases[] = {
      {"exam.txt", "São Paulo"},
      {"exam.txt.qm", "Sao Paulo"},
      {"exam.txt.qm.ind.qm", "Sa\u0303o\u00A0Paulo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    StudentAtTerminal student(dir, {c.file, "--terminal", "--retryOff", "--shuffleQuestionsOff"});
    student.press(" ", "Go to the temporary folder");
    student.press("cd /tmp\r\r", "1/3 done");
    EXPECT_NE(student.sinceLastKey().find("\nTotally Right Answer! (100%)\n"), std::string::npos)
        << student.sinceLastKey();
    student.press(" ", "Largest city of Brazil?");
    student.press(std::string(c.city) + "\r\r", "2/3 done");
    EXPECT_NE(student.sinceLastKey().find("\nTotally Right Answer! (100%)\n"), std::string::npos)
        << student.sinceLastKey();
    student.press(" ", "Show the current folder");
    student.press("pwd\r\r", "Finito");
    EXPECT_NE(student.sinceLastKey().find("\nTotally Right Answer! (100%)\n"), std::string::npos)
        << student.sinceLastKey();
    EXPECT_NE(student.sinceLastKey().find("3/3 done (3/3 right)"), std::string::npos) << student.sinceLastKey();
    EXPECT_EQ(student.exitStatus(), 0);
  }
}

// A class list saved as Latin-1 gets the question file's line, before it, where
// the student sees it; its names are still taken.
TEST_F(FileEncodingsTest, Latin1ClassListsAreNamedAndUsed) {
  dir.write("exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n");
  dir.write("latin1.txt", "[Q]S\xE3o Paulo?\n[1]yes\n[0]no\n");
  dir.write("class.txt", "Ana\r\nJo\xE3o\r\n");
  const std::string classLine =
      "Line 2 of the file provided (class.txt) isn't UTF-8 text: the file must be saved as UTF-8...\n";
  const std::string examLine =
      "Line 1 of the file provided (latin1.txt) isn't UTF-8 text: the file must be saved as UTF-8...\n";
  // The end of each question as asked (a bare "?" would match the terminal
  // modes the program sets before it).
  const struct {
    const char* exam;
    std::string lines;
    const char* asked;
  } cases[] = {{"exam.txt", classLine, "France?"}, {"latin1.txt", classLine + examLine, "Paulo?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exam);
    StudentAtTerminal student(dir, {c.exam, "--students", "class.txt", "--terminal", "--retryOff"});
    student.expect("Ready!");
    EXPECT_NE(student.screen().find("\033[3J" + c.lines + "Loading...\n"), std::string::npos) << student.screen();
    student.press(" ", c.asked);
    EXPECT_TRUE(student.sinceLastKey().find("Ana:\n") != std::string::npos ||
                student.sinceLastKey().find("Jo\xE3o:\n") != std::string::npos)
        << student.sinceLastKey();
    student.press("1", "Finito");
    EXPECT_EQ(student.exitStatus(), 0);
  }
  // An export shows no introduction: the line comes before its own.
  const auto exported = run({"exam.txt", "--students", "class.txt", "--exportToCSV", "q.csv"});
  EXPECT_EQ(exported.err, "QM: Reading file exam.txt...\n" + classLine);
  EXPECT_EQ(exported.out, "The CSV data was saved on the \"q.csv\" file...\n");

  dir.write("class.txt", "Ana\nJo\xC3\xA3o\n");
  StudentAtTerminal student(dir, {"exam.txt", "--students", "class.txt", "--terminal", "--retryOff"});
  student.expect("Ready!");
  EXPECT_EQ(student.screen().find("UTF-8"), std::string::npos) << student.screen();
  student.press(" ", "France?");
  student.press("1", "Finito");
}

}  // namespace
