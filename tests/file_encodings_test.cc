// Files as common editors save them, run through the real program: a UTF-8
// byte-order mark before the text of a question file, a class list or the
// options file, and question files saved as UTF-16.
#include <gtest/gtest.h>

#include "config/settings.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using namespace std::string_literals;
using qmtest::runQuizmill;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kForcedExam = "[CONFIG]examMode=1;[/CONFIG]\n[Q]Capital of France?\n[1]Paris\n[0]Rome\n";
const std::string kForcedExamLine =
    "Exam Mode: On (CTRL+C exit shortcut disabled, write :q! and enter, twice, to exit); (Forced)\n";

class FileEncodingsTest : public ::testing::Test {
 protected:
  void SetUp() override { qm::initGlobalState(); }

  // Runs the program in the folder, standard input closed.
  qmtest::RunResult run(const std::vector<std::string>& args, int status = 0) {
    auto result = runQuizmill(args, StudentAtTerminal::optionsFor(dir));
    EXPECT_EQ(result.exitStatus, status) << ::testing::PrintToString(args) << "\n" << result.out;
    EXPECT_EQ(result.err, "");
    return result;
  }

  TempDir dir;
};

// A mark before "[CONFIG]" must not turn a forced exam into practice: not in a
// plain file, not in one enciphered from it, not in a text that was enciphered
// with the mark in front (as another program may have done).
TEST_F(FileEncodingsTest, AByteOrderMarkBeforeTheBlockKeepsTheExamForced) {
  dir.write("plain.txt", kBom + kForcedExam);
  run({"--encryptFile", "plain.txt"});
  ASSERT_TRUE(qm::writeEncryptedFile(dir.file("marked"), qm::examFiles().defaultPassword, kBom + kForcedExam, true));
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
TEST_F(FileEncodingsTest, Utf16FilesAreNamedAndRefused) {
  const std::string exam = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n";
  const struct {
    std::string name, bytes;
  } files[] = {
      {"le.txt", utf16(exam, false, "\xFF\xFE")},
      {"be.txt", utf16(exam, true, "\xFE\xFF")},
      {"bare.txt", utf16(exam, false, "")},
      {"cyrillic.txt", "\xFF\xFE\x1F\x04\x40\x04\x38\x04"},  // the mark alone tells
  };
  for (const auto& f : files) {
    dir.write(f.name, f.bytes);
    const std::string line = "The file provided (" + f.name + ") is UTF-16 text: save it as UTF-8 and try again...\n";
    EXPECT_TRUE(run({f.name, "--terminal"}).out.ends_with(line)) << f.name;
    EXPECT_TRUE(run({f.name, "--exportToCSV", "q.csv"}, 1).out.ends_with(line)) << f.name;
    EXPECT_EQ(run({"--encryptFile", f.name}, 1).out, line);
    EXPECT_EQ(run({"--forceArguments", f.name, "--examMode"}, 1).out, line);
    EXPECT_EQ(run({"--decryptFile", f.name}, 1).out, "Decrypting the file using the default password...\n" + line);
    EXPECT_EQ(run({"--makePasswordIndependent", f.name}, 1).out,
              line + "Failed to make this file password-independent...\n");
    EXPECT_FALSE(qm::fileExists(dir.file(f.name + ".qm"))) << f.name;
  }
}

// Ciphertext is not taken for UTF-16: an enciphered file that starts with a
// UTF-16 byte-order mark and does not open under the password given still
// gets the line about the password.
TEST_F(FileEncodingsTest, CiphertextStartingLikeUtf16IsBlamedOnThePassword) {
  const std::string& password = qm::examFiles().defaultPassword;
  std::string cipher;
  for (int i = 0; !cipher.starts_with("\xFF\xFE"); ++i) {
    std::string text = "[Q]" + std::to_string(i) + "?\n[1]yes\n[0]no\n";
    cipher.clear();
    ASSERT_TRUE(qm::aesEncryptBytes(text, password, cipher, true));
  }
  dir.write("exam.qm", cipher);
  EXPECT_TRUE(run({"exam.qm", "--terminal", "--password", "wrong"})
                  .out.ends_with("The file provided isn't a valid file (exam.qm), or the password is wrong...\n"));
  EXPECT_EQ(run({"--decryptFile", "exam.qm", "--password", "wrong"}, 1).out,
            "Decrypting the file using the password \"*****\"...\n"
            "The file provided isn't a valid file, or the password is wrong...\n");
  EXPECT_NE(run({"exam.qm", "--terminal"}).out.find("Quizz: 1 questions loaded!"), std::string::npos);
}

}  // namespace
