// Exams run end to end: the real binary in a pseudo-terminal, typed into key
// by key, with shuffling off so the screens are known; and runs with standard
// input closed. Each test works in a folder of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <thread>

#include "config/settings.h"
#include "security/enciphered_files.h"
#include "security/independent_files.h"
#include "security/password_hashes.h"
#include "security/run_once_markers.h"
#include "support/fixture_keys.h"
#include "support/form_decode.h"
#include "support/http_server.h"
#include "support/process.h"
#include "support/report_files.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace {

using qmtest::PtyProcess;
using qmtest::runCommand;
using qmtest::RunOptions;
using qmtest::runQuizmill;
using qmtest::StudentAtTerminal;
using qmtest::TempDir;
using qmtest::unprivilegedCommand;
using qmtest::withArgs;

const std::string kThreeQuestions =
    "[Q]Capital of France?\n[1]Paris\n[0]Rome\n[0]Oslo\n\n"
    "[Q]Type pwd\n[W]pwd\n\n"
    "[Q]Say hi\n[1]hi\n";

const std::vector<std::string> kInOrder = {"--terminal", "--shuffleQuestionsOff", "--shuffleOptionsOff"};

// Files in `folder` whose names match `pattern`.
std::vector<std::string> filesMatching(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  const std::regex re(pattern);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (std::regex_match(entry.path().filename().string(), re)) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}
std::vector<std::string> filesMatching(const TempDir& dir, const std::string& pattern) {
  return filesMatching(dir.path(), pattern);
}

class ExamSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QUIZMILL_SETTINGS", qmtest::fixtureSettingsFile().c_str(), 1);
    qm::initGlobalState();
    const qm::ExamInUse& files = qmtest::fixtureKeys();
    reportPassword = qm::reportPasswordFor(files, files.defaultPassword);
  }

  std::string decipheredReport(const std::string& path) { return qmtest::decipheredReport(path, reportPassword); }

  TempDir dir;
  std::string reportPassword;
};

TEST_F(ExamSessionTest, PracticeRunWithRetries) {
  dir.write("exam.txt", kThreeQuestions);
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--writeReport"}, kInOrder));
  student.expect("Ready!");
  EXPECT_EQ(student.screen().find("GUI failed"), std::string::npos);

  student.press(" ", "3. Oslo");
  EXPECT_NE(student.sinceLastKey().find("Capital of France?\n\n1. Paris\n2. Rome\n3. Oslo\n"), std::string::npos);
  student.press("2", "1/3 done (0/3 right) in ");
  EXPECT_NE(student.sinceLastKey().find("\033[2J\033[HCapital of France?\n\n1.[Paris]\n2. Rome \033[31mWrong!\033[0m\n"
                                        "3. Oslo\n\n\nWrong Answer!!!\n\nTotal Points: 0.0%\n1/3 done (0/3 right) in "),
            std::string::npos)
      << student.sinceLastKey();

  student.press(" ", "Type pwd");
  student.press("pw", "pw");
  student.press("x", "x");
  student.press("\x7f", "\b \b");
  student.press("d\r", "\n");
  student.press("\r", "2/3 done (1/3 right) in ");
  EXPECT_NE(student.sinceLastKey().find("\nTotally Right Answer! (100%)\n\nTotal Points: 33.33% (+33.33%)\n"),
            std::string::npos)
      << student.sinceLastKey();

  // A flash card: the answer is shown, a wrong key is a skip, and it is not
  // asked again.
  student.press(" ", "Say hi");
  student.press("x", "3/3 done (1/3 right, 1 skipped) in ");
  EXPECT_NE(student.sinceLastKey().find("Say hi\n\nThe correct answer was:\n\nhi\n\nDon't you even try?\n\n"
                                        "Total Points: 33.33%\n"),
            std::string::npos)
      << student.sinceLastKey();

  // The retry pass asks the wrong one only; the counts are of questions,
  // each counted once.
  student.press(" ", "3. Oslo");
  EXPECT_NE(student.sinceLastKey().find("Capital of France?"), std::string::npos);
  student.press("1", "Finito");
  const std::string end = student.sinceLastKey();
  EXPECT_NE(end.find("Right Answer!!!\n\nTotal Points: 66.67% (+33.33%)\n3/3 done (2/3 right, 1 skipped) in "),
            std::string::npos)
      << end;
  EXPECT_NE(end.find("\nEnded at: "), std::string::npos);
  EXPECT_EQ(student.exitStatus(), 0);
  EXPECT_EQ(student.screen().find("Type pwd", student.screen().find("Say hi")), std::string::npos);

  const auto reports = filesMatching(dir, R"(exam\.txt\.\d{8}-\d{6}\.report)");
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = qm::readFileToString(reports[0]);
  const std::string name = std::filesystem::path(reports[0]).filename().string();
  EXPECT_TRUE(student.screen().ends_with("Report saved as \"" + name + "\" and the encrypted as \"" + name +
                                         ".qm\"...\n\n"))
      << student.screen();
  EXPECT_TRUE(report.ends_with("Bye Bye!!!\nFinito\n"));
  EXPECT_NE(report.find("Wrong Answer!!!"), std::string::npos);
  EXPECT_NE(report.find("Totally Right Answer! (100%)"), std::string::npos);
  EXPECT_EQ(decipheredReport(reports[0] + ".qm"), report);

  // The temporary report holds the whole run up to the last question.
  const auto temps = filesMatching(dir, R"(exam\.txt\.temp\.startedAt\.\d{8}_\d{6}\.report)");
  ASSERT_EQ(temps.size(), 1u);
  const std::string temp = qm::readFileToString(temps[0]);
  EXPECT_EQ(report.substr(0, report.find("\nEnded at: ")), temp);
  EXPECT_EQ(decipheredReport(temps[0] + ".qm"), temp);
}

TEST_F(ExamSessionTest, ExamRunIgnoresCtrlCAndCtrlBackslashAndAsksSkippedQuestionsAgain) {
  dir.write("exam.txt", kThreeQuestions);
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--examMode"}, kInOrder));
  student.expect("Ready!");
  EXPECT_NE(student.screen().find("Exam Mode: On (CTRL+C exit shortcut disabled"), std::string::npos);
  student.press(" ", "3. Oslo");
  student.press("\x03", "");  // Ctrl+C while the exam waits for the option
  student.press("\x1c", "");  // Ctrl+\ (SIGQUIT)
  student.press("2", "1/3 done (0/3 right) in ");
  std::string shown = student.sinceLastKey();
  // The screen does not give the missed right option away.
  EXPECT_NE(shown.find("1. Paris\n2. Rome \033[31mWrong!\033[0m\n3. Oslo\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("[Paris]"), std::string::npos);

  student.press(" ", "Type pwd");
  student.press("\r", "1/3 done (0/3 right, 1 skipped) in ");
  EXPECT_NE(student.sinceLastKey().find("Don't you even try? Question moved to the end of the queue...\n\n"),
            std::string::npos);

  student.press(" ", "Say hi");
  student.press("1", "2/3 done (1/3 right, 1 skipped) in ");
  EXPECT_EQ(student.sinceLastKey().find("The correct answer was"), std::string::npos);

  // The skipped question comes back; ":q!" twice ends the exam there.
  student.press(" ", "Type pwd");
  student.press(":q!\r:q!\r\r", "Don't forget to send both exam report files (.report and .report.qm) to your examiner...");
  EXPECT_NE(student.sinceLastKey().find("Bye Bye!!!\nFinito\n"), std::string::npos);
  EXPECT_EQ(student.exitStatus(), 0);

  const auto reports = filesMatching(dir, R"(exam\.txt\.\d{8}-\d{6}\.report)");
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = qm::readFileToString(reports[0]);
  EXPECT_NE(report.find("[Paris]"), std::string::npos);
  EXPECT_NE(report.find("The correct answer was:\n\nhi"), std::string::npos);
  EXPECT_EQ(decipheredReport(reports[0] + ".qm"), report);
  // During an exam the temporary report exists only enciphered.
  EXPECT_TRUE(filesMatching(dir, R"(exam\.txt\.temp\.startedAt\..*\.report)").empty());
  const auto temps = filesMatching(dir, R"(exam\.txt\.temp\.startedAt\..*\.report\.qm)");
  ASSERT_EQ(temps.size(), 1u);
  // It was last written after the last judged question.
  const std::string temp = decipheredReport(temps[0]);
  EXPECT_TRUE(report.starts_with(temp));
  ASSERT_TRUE(temp.ends_with(" secs...\n"));
  EXPECT_TRUE(temp.substr(temp.rfind('\n', temp.size() - 2) + 1).starts_with("2/3 done (1/3 right, 1 skipped) in "));
}

// Without option shuffling the options stand as the file has them, whether
// the command line or the file's block turns shuffling off: the right one is
// not always option 1. The same order reaches the report, and flash cards.
TEST_F(ExamSessionTest, WithoutOptionShufflingTheOptionsKeepTheFileOrder) {
  const std::string question = "[Q]Port of SSH?\r\n[0]21\r\n[1]22\r\n[0]23\r\n";
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> args;
    std::string shown, verdict;
  } cases[] = {
      {"command line", question, {"--shuffleOptionsOff"}, "1. 21\n2. 22\n3. 23\n", "1. 21\n2.[22]\n3. 23\n"},
      {"forced", "[CONFIG]shuffleOptionsOff=1;[/CONFIG]\r\n" + question, {}, "1. 21\n2. 22\n3. 23\n",
       "1. 21\n2.[22]\n3. 23\n"},
      {"mental mode", question, {"--shuffleOptionsOff", "--mentalMode"}, " 21\n 22\n 23\n", " 21\n[22]\n 23\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    folder.write("exam.txt", c.file);
    StudentAtTerminal student(folder,
                              withArgs({"exam.txt", "--terminal", "--writeReport", "--retryOff"}, c.args));
    student.press(" ", " 23");
    EXPECT_NE(student.sinceLastKey().find("Port of SSH?\n\n" + c.shown), std::string::npos) << student.sinceLastKey();
    student.press("2", "Finito");
    EXPECT_NE(student.sinceLastKey().find(c.verdict), std::string::npos) << student.sinceLastKey();
    EXPECT_EQ(student.exitStatus(), 0);
    const auto reports = filesMatching(folder, R"(exam\.txt\.\d{8}-\d{6}\.report)");
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = qm::readFileToString(reports[0]);
    EXPECT_NE(report.find("Port of SSH?\n\n" + c.shown), std::string::npos) << report;
    EXPECT_NE(report.find(c.verdict), std::string::npos) << report;
  }
}

TEST_F(ExamSessionTest, AccentedAnswersTypedInAUtf8Terminal) {
  dir.write("exam.txt",
            "[Q]Type it\n[W]configuração\n\n"
            "[Q]Two words\n[W]ação\nÑandú\n\n"
            "[Q]Capital of Brazil?\n[W]Brasília\n");
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--writeReport"}, kInOrder));

  // Key by key, each character's bytes in one burst; Backspace takes the
  // whole "ç".
  student.press(" ", "Type it");
  for (const std::string key : {"c", "o", "n", "f", "i", "g", "u", "r", "a", "ç"}) student.press(key, key);
  student.press("\x7f", "\b \b");
  for (const std::string key : {"ç", "ã", "o"}) student.press(key, key);
  EXPECT_NE(student.screen().find("configuraç\b \bção"), std::string::npos) << student.screen();
  student.press("\r", "\n");
  student.press("\r", "1/3 done (1/3 right) in ");
  EXPECT_NE(student.sinceLastKey().find("\nTotally Right Answer! (100%)\n"), std::string::npos)
      << student.sinceLastKey();

  // A paste.
  student.press(" ", "Two words");
  student.press("ação\rÑandú\r\r", "2/3 done (2/3 right) in ");
  EXPECT_NE(student.sinceLastKey().find("ação\nÑandú\n"), std::string::npos) << student.sinceLastKey();
  EXPECT_NE(student.sinceLastKey().find("\nTotally Right Answer! (100%)\n"), std::string::npos);

  // A wrong answer is shown as typed; the key is the folded expected line.
  student.press(" ", "Capital of Brazil?");
  student.press("São Paulo\r\r", "3/3 done (2/3 right) in ");
  EXPECT_NE(student.sinceLastKey().find("\n -> São Paulo\n\nWrong Answer!!!\n\nThe correct answer was:\n\n -> Brasilia\n"),
            std::string::npos)
      << student.sinceLastKey();

  // Asked again, from a terminal that sends Latin-1 though the locale is
  // UTF-8 (an older ssh client): the byte that is no UTF-8 is its Latin-1
  // letter, echoed as that terminal shows it, and kept.
  student.press(" ", "Capital of Brazil?");
  student.press("Bras\xedlia", "Bras\xedlia");
  student.press("\r\r", "Finito");
  EXPECT_NE(student.sinceLastKey().find("\nTotally Right Answer! (100%)\n"), std::string::npos)
      << student.sinceLastKey();
  EXPECT_EQ(student.exitStatus(), 0);

  const auto reports = filesMatching(dir, R"(exam\.txt\.\d{8}-\d{6}\.report)");
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = qm::readFileToString(reports[0]);
  for (const char* typed : {"\nconfiguração\n", "\nação\nÑandú\n", "\nSão Paulo\n", " -> São Paulo\n", "\nBrasília\n"})
    EXPECT_NE(report.find(typed), std::string::npos) << typed << "\n" << report;
}

// The issue's own exam: two questions around an information page, both
// answered right, score 100%; the page is read, neither right nor skipped.
TEST_F(ExamSessionTest, AnInformationPageTakesNoShareOfThePoints) {
  dir.write("exam.txt",
            "[Q]First?\n[1]a\n[0]b\n\n[Q]Read this information page.\n\n[Q]Second?\n[1]c\n[0]d\n");
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--examMode"}, kInOrder));
  student.press(" ", "2. b");
  student.press("1", "1/3 done (1/3 right) in ");
  EXPECT_NE(student.sinceLastKey().find("Total Points: 50.0% (+50.0%)\n1/3 done"), std::string::npos)
      << student.sinceLastKey();
  student.press(" ", "Read this information page.");
  student.press(" ", "2/3 done (1/3 right, 1 information page) in ");
  EXPECT_NE(student.sinceLastKey().find("Read this information page.\n\nInformation page: nothing to answer...\n\n"
                                        "Total Points: 50.0%\n2/3 done"),
            std::string::npos)
      << student.sinceLastKey();
  student.press(" ", "2. d");
  student.press("1", "Finito");
  EXPECT_NE(student.sinceLastKey().find("Total Points: 100.0% (+50.0%)\n3/3 done (2/3 right, 1 information page) in "),
            std::string::npos)
      << student.sinceLastKey();
  EXPECT_EQ(student.exitStatus(), 0);
  const auto reports = filesMatching(dir, R"(exam\.txt\.\d{8}-\d{6}\.report)");
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = qm::readFileToString(reports[0]);
  EXPECT_NE(report.find("Total Points: 100.0% (+50.0%)"), std::string::npos) << report;
  EXPECT_EQ(report.find("skipped"), std::string::npos) << report;
}

// A letter with phonetic marks, one of them outside U+0300 to U+036F, typed
// with the very bytes of the file, or its marks in another order, is right;
// and a tab is a blank.
TEST_F(ExamSessionTest, AnAnswerTypedAsTheFileHasItIsRight) {
  dir.write("exam.txt", "[Q]Type it\n[W]x\u0302\u1DC4\u0316\n\n[Q]Type it again\n[W]x\u0302\u1DC4\u0316\n\n"
                        "[Q]List long\n[W]ls -l\n");
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--retryOff"}, kInOrder));
  student.press(" ", "Type it");
  student.press("x\u0302\u1DC4\u0316", "x");
  student.press("\r\r", "1/3 done (1/3 right) in ");
  EXPECT_NE(student.sinceLastKey().find("Totally Right Answer! (100%)"), std::string::npos) << student.sinceLastKey();
  student.press(" ", "Type it again");
  student.press("x\u0316\u0302\u1DC4", "x");
  student.press("\r\r", "2/3 done (2/3 right) in ");
  student.press(" ", "List long");
  student.press("ls\t-l\r\r", "Finito");
  EXPECT_NE(student.sinceLastKey().find("Totally Right Answer! (100%)\n\nTotal Points: 100.0%"), std::string::npos)
      << student.sinceLastKey();
  EXPECT_EQ(student.exitStatus(), 0);
}

// The terminal shows no picture, but names one that cannot be read, under
// the question, as the window does; the report keeps the line.
TEST_F(ExamSessionTest, APictureThatCannotBeReadIsNamedOnThePage) {
  dir.write("not-a-picture.png", "plain text");
  dir.write("exam.txt",
            "[Q]Which topology?\n[F]missing.png\n[1]Star\n[0]Ring\n\n"
            "[Q]And this one?\n[F]not-a-picture.png\n[W]bus\n");
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--writeReport", "--retryOff"}, kInOrder));
  student.press(" ", "2. Ring");
  EXPECT_NE(student.sinceLastKey().find("Which topology?\n\n(Failed to read the image missing.png from disk: No such "
                                        "file or directory...)\n\n1. Star\n2. Ring\n"),
            std::string::npos)
      << student.sinceLastKey();
  student.press("1", "1/2 done");
  student.press(" ", "isn't a picture...)");
  EXPECT_NE(student.sinceLastKey().find("And this one?\n\n(Failed to read the image not-a-picture.png from disk: it "
                                        "isn't a picture...)\n\n"),
            std::string::npos)
      << student.sinceLastKey();
  student.press("bus\r\r", "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  const auto reports = filesMatching(dir, R"(exam\.txt\.\d{8}-\d{6}\.report)");
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = qm::readFileToString(reports[0]);
  EXPECT_NE(report.find("(Failed to read the image missing.png from disk: No such file or directory...)"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Total Points: 100.0%"), std::string::npos) << report;
}

TEST_F(ExamSessionTest, BackspaceAfterZeroWidthCharactersInAUtf8Terminal) {
  dir.write("exam.txt", "[Q]Type it\n[W]cafe 日\n");
  StudentAtTerminal student(dir, withArgs({"exam.txt"}, kInOrder));

  // A combining accent and a zero-width space take no column: Backspace
  // writes the character they sat on again instead of wiping it.
  student.press(" ", "Type it");
  for (const std::string key : {"c", "a", "f", "e", "\u0301"}) student.press(key, key);
  student.press("\x7f", "\be");
  for (const std::string key : {" ", "日", "\u200b"}) student.press(key, key);
  student.press("\x7f", "\b\b日");
  student.press("\x7f", "\b\b  \b\b");
  EXPECT_NE(student.screen().find("cafe\u0301\be 日\u200b\b\b日\b\b  \b\b"), std::string::npos) << student.screen();
  student.press("日", "日");
  student.press("\r", "\n");
  student.press("\r", "1/1 done (1/1 right) in ");
  EXPECT_NE(student.sinceLastKey().find("\nTotally Right Answer! (100%)\n"), std::string::npos)
      << student.sinceLastKey();
}

TEST_F(ExamSessionTest, OutsideExamsCtrlCAndCtrlBackslashEndTheRunAndGiveTheTerminalBack) {
  dir.write("exam.txt", kThreeQuestions);
  const std::pair<std::string, int> keys[] = {{"\x03", SIGINT}, {"\x1c", SIGQUIT}};
  for (const auto& [key, signalNumber] : keys) {
    StudentAtTerminal student(dir, withArgs({"exam.txt"}, kInOrder));
    student.expect("Ready!");
    ASSERT_TRUE(student.pty().waitForCanonical(false));
    student.pty().send(key);
    EXPECT_EQ(student.exitStatus(), -1);
    EXPECT_EQ(student.pty().terminatingSignal(), signalNumber);
    EXPECT_NE(student.pty().modes().c_lflag & ICANON, 0u) << signalNumber;
    EXPECT_NE(student.pty().modes().c_lflag & ECHO, 0u) << signalNumber;
  }
}

TEST_F(ExamSessionTest, BundledExampleRunsToFullMarks) {
  std::filesystem::copy_file(std::string(QM_SOURCE_DIR) + "/examples/example-exam.txt", dir.file("example-exam.txt"));
  StudentAtTerminal student(dir, withArgs({"example-exam.txt"}, kInOrder));
  student.press(" ", "4. pwd");
  student.press("1", "1/5 done (1/5 right)");
  student.press(" ", "4. 1.1.1.0/24");
  student.press("2", "2/5 done (2/5 right)");
  student.press(" ", "current folder");
  student.press("pwd\r\r", "3/5 done (3/5 right)");
  student.press(" ", "one per line");
  student.press("internet layer\rnetwork access\r\r", "4/5 done (4/5 right)");
  student.press(" ", "CPU");
  student.press("1", "Finito");
  EXPECT_NE(student.sinceLastKey().find("Total Points: 100.0% (+20.0%)\n5/5 done (5/5 right) in "), std::string::npos)
      << student.sinceLastKey();
  EXPECT_EQ(student.exitStatus(), 0);
}

TEST_F(ExamSessionTest, GeneratedExercisesRunAsAnExam) {
  StudentAtTerminal student(dir, {"--run", "for-loops-simple", "-q", "2", "--retryOff", "--terminal"});
  student.expect("Quizz: 2 questions loaded!");
  student.press(" ", "Escreve");
  student.press("0\r\r", "1/2 done (0/2 right)");
  EXPECT_NE(student.sinceLastKey().find("\nWrong Answer!!!\n\nThe correct answer was:\n\n -> "), std::string::npos)
      << student.sinceLastKey();
  student.press(" ", "Escreve");
  student.press(":q!\r:q!\r\r", "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
}

// A link is an address: shown byte for byte, while the question's own texts
// read folded, as ever.
TEST_F(ExamSessionTest, ALinkKeepsItsAccents) {
  dir.write("exam.txt", "[Q]Qual é a função?\n[1]seno\n[0]cosseno\n[I]Ver a função seno\n"
                        "[L]https://pt.wikipedia.org/wiki/Função_(matemática)\n");
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--retryOff"}, kInOrder));
  student.press(" ", "2. cosseno");
  EXPECT_NE(student.sinceLastKey().find("Qual e a funcao?"), std::string::npos) << student.screen();
  student.press("1", "Finito");
  const std::string end = student.sinceLastKey();
  EXPECT_NE(end.find("Info: \nVer a funcao seno"), std::string::npos) << end;
  EXPECT_NE(end.find("Link: https://pt.wikipedia.org/wiki/Função_(matemática)\n"), std::string::npos) << end;
  EXPECT_EQ(student.exitStatus(), 0);
}

// A generated exercise run is named after the exercise in its reports, where
// a student's "ls" finds them, as an exam is after its file.
TEST_F(ExamSessionTest, ReportsOfAGeneratedExerciseAreNamedAfterIt) {
  StudentAtTerminal student(dir,
                            {"--run", "precedence-simple", "-q", "1", "--writeReport", "--retryOff", "--terminal"});
  student.press(" ", "Escreve");
  // The second Enter hands the answer in; the run ends right after its
  // verdict, without waiting for another key.
  student.press("0\r\r", "1/1 done");
  student.expect("Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  EXPECT_NE(student.screen().find("Report saved as \"precedence-simple."), std::string::npos) << student.screen();
  EXPECT_EQ(filesMatching(dir, R"(precedence-simple\.\d{8}-\d{6}\.report(\.qm)?)").size(), 2u);
  EXPECT_EQ(filesMatching(dir, R"(precedence-simple\.temp\.startedAt\.\d{8}_\d{6}\.report(\.qm)?)").size(), 2u);
  EXPECT_TRUE(filesMatching(dir, R"(\..*report.*)").empty()) << ::testing::PrintToString(qmtest::namesIn(dir.path()));
}

TEST_F(ExamSessionTest, ClosedInputEndsTheRunWithItsReport) {
  dir.write("exam.txt", kThreeQuestions);
  for (const char* mode : {"--writeReport", "--examMode"}) {
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    const auto result = runQuizmill(withArgs({"exam.txt", mode}, kInOrder), options);
    EXPECT_EQ(result.exitStatus, 0) << mode;
    EXPECT_FALSE(result.timedOut);
    EXPECT_NE(result.out.find("Bye Bye!!!\nFinito\nReport saved as \"exam.txt."), std::string::npos) << result.out;
  }
  EXPECT_FALSE(filesMatching(dir, R"(exam\.txt\.\d{8}-\d{6}\.report)").empty());
}

TEST_F(ExamSessionTest, InputThatEndsMidAnswerEndsTheRun) {
  dir.write("exam.txt", "[Q]Type pwd\n[W]pwd\n");
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.standardInput = "x";  // taken by the first wait, then nothing more
  const auto result = runQuizmill(withArgs({"exam.txt", "--examMode"}, kInOrder), options);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find("Type pwd\n\n"), std::string::npos);
  EXPECT_NE(result.out.find("Finito\n"), std::string::npos);
}

// A student at a terminal where no window can open takes the exam there.
TEST_F(ExamSessionTest, WindowFallbackSaysSoFirst) {
  dir.write("exam.txt", kThreeQuestions);
  StudentAtTerminal student(qmtest::quizmillCommand({"exam.txt", "--shuffleQuestionsOff"}),
                            StudentAtTerminal::optionsFor(dir));
  student.expect("Ready!");
  // Without a display nothing is launched: the run is a terminal run from its
  // first line, and only the program says that the window failed (nothing
  // that SDL or a library it tried wrote).
  const std::string screen = student.screen();
  EXPECT_TRUE(screen.starts_with(
      "QM: Reading file exam.txt...\n\033[2J\033[H\033[3JGUI failed, now in text mode...\nLoading...\n"))
      << screen;
  EXPECT_NE(screen.find("\nTerminal Mode: On;\n"), std::string::npos) << screen;
  student.pty().send("\x03");  // Ctrl+C ends a practice run
  EXPECT_NE(student.exitStatus(), 0);
}

// A file whose block asks for the window, or for the terminal, where no
// window can open: the run is a terminal run either way (at a terminal), and
// says that the window failed only where the window was asked for.
TEST_F(ExamSessionTest, TheFilesTerminalSettingWhereNoWindowCanOpen) {
  const struct {
    const char* block;
    std::string start, modeLine;
  } cases[] = {
      {"terminal=0", "GUI failed, now in text mode...\nLoading...\n", "\nTerminal Mode: On;\n"},
      {"terminal=1", "Loading...\n", "\nTerminal Mode: On; (Forced)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    dir.write("exam.txt", "[CONFIG]" + std::string(c.block) + "[/CONFIG]\n" + kThreeQuestions);
    StudentAtTerminal student(qmtest::quizmillCommand({"exam.txt", "--shuffleQuestionsOff"}),
                              StudentAtTerminal::optionsFor(dir));
    student.expect("Ready!");
    const std::string screen = student.screen();
    EXPECT_TRUE(screen.starts_with("QM: Reading file exam.txt...\n\033[2J\033[H\033[3J" + c.start)) << screen;
    EXPECT_NE(screen.find(c.modeLine), std::string::npos) << screen;
    student.pty().send("\x03");
    EXPECT_NE(student.exitStatus(), 0);
  }
}

// A plain file of notes, or of a [CONFIG] block alone, says that it holds
// no question: no password would change that.
TEST_F(ExamSessionTest, NothingToAskEndsTheSession) {
  dir.write("none.txt", "nothing to ask here\n");
  dir.write("config-only.txt", "[CONFIG]examMode=1[/CONFIG]\n");
  dir.write("notas.txt", "Notas: fun\xC3\xA7\xC3\xB5" "es, m\xC3\xB3" "dulos e pt\n");  // 32 bytes: whole blocks
  for (const char* file : {"none.txt", "config-only.txt", "notas.txt"}) {
    for (const std::vector<std::string>& password : {std::vector<std::string>{}, {"--password", "secret"}}) {
      const auto result = runQuizmill(withArgs({file, "--terminal"}, password), StudentAtTerminal::optionsFor(dir));
      EXPECT_EQ(result.exitStatus, 0) << file;
      EXPECT_EQ(result.err, "QM: Reading file " + std::string(file) + "...\nThe file provided (" + file +
                                ") holds no question ([Q])...\n");
      EXPECT_EQ(result.out, "");
    }
  }
}

TEST_F(ExamSessionTest, NoFileGivesThePrompt) {
  const auto result = runQuizmill({"--terminal"}, StudentAtTerminal::optionsFor(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, "What do you want to do? (QM v1.10)\nType Quizmill --help for more info...\n");
}

TEST_F(ExamSessionTest, ClassListTakesTurnsAndShowsHiScores) {
  dir.write("exam.txt", "[Q]One?\n[1]yes\n[0]no\n\n[Q]Two?\n[1]yes\n[0]no\n");
  dir.write("class.txt", "Ana\n");
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--students", "class.txt", "--retryOff"}, kInOrder));
  student.press(" ", "One?");
  EXPECT_NE(student.sinceLastKey().find("Ana:\nOne?\n\n1. yes\n2. no\n"), std::string::npos);
  student.press("1", "1/2 done (1/2 right)");
  student.press(" ", "Two?");
  student.press("2", "Finito");
  const std::string end = student.sinceLastKey();
  EXPECT_NE(end.find("\n\nHi-Scores (Right/Done):\n1/2\t- Ana (0 skipped)...\n\n\nEnded at: "), std::string::npos)
      << end;
  EXPECT_EQ(student.exitStatus(), 0);
}

// Root writes into read-only folders anyway, so under root the program runs
// as another user.
TEST_F(ExamSessionTest, ReportsOfAnExamInAReadOnlyFolderMoveAndTheRunSaysWhere) {
  const std::vector<std::string> probe = unprivilegedCommand({qmtest::quizmillBinary()});
  if (probe.empty()) GTEST_SKIP() << "running as root without setpriv, or nobody cannot run the program";
  namespace fs = std::filesystem;
  for (const auto& c : qmtest::kReportFallbacks) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    fs::permissions(folder.path(), fs::perms::all);
    for (const char* name : {"exam", "home", "tmp"}) fs::create_directory(folder.file(name));
    folder.write("exam/exam.txt", "[Q]One?\n[1]yes\n[0]no\n\n[Q]Two?\n[1]yes\n[0]no\n");
    fs::permissions(folder.file("exam"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder.file("home"), fs::perms::all);
    fs::permissions(folder.file("tmp"), fs::perms::all);

    RunOptions options = StudentAtTerminal::optionsFor(folder);
    options.workingDirectory = folder.file("exam");
    options.environment["HOME"] = folder.file(c.homeWritable ? "home" : "no-home");
    options.environment["TMPDIR"] = folder.file(c.temporaryWritable ? "tmp" : "no-tmp");
    options.environment["QUIZMILL_SETTINGS"] = qmtest::fixtureSettingsFile();
    StudentAtTerminal student(
        unprivilegedCommand(withArgs({qmtest::quizmillBinary(), "exam.txt", "--examMode"}, kInOrder)), options);
    const std::string landed = *c.folder ? folder.file(c.folder) : "";

    // Said once, after the first question, while the exam goes on.
    student.press(" ", "2. no");
    student.press("1", "1/2 done (1/2 right) in ");
    // The folder refused the student, which the line says.
    const std::string moved = "(Permission denied), so the reports now go to the \"" + landed + "\" folder...";
    if (!landed.empty()) student.expect(moved);
    const std::string first = student.sinceLastKey();
    student.press(" ", "2. no");
    student.press("1", "Finito");
    // A run whose report went nowhere tells scripts so.
    EXPECT_EQ(student.exitStatus(), landed.empty() ? 1 : 0);
    const std::string screen = student.screen();
    if (!landed.empty()) {
      EXPECT_NE(first.find(" secs...\nThe report couldn't be saved as \"exam.txt.temp.startedAt."), std::string::npos)
          << first;
      EXPECT_EQ(screen.find(moved), screen.rfind(moved)) << screen;
    }
    EXPECT_EQ(screen.find("so the reports now go to"),
              landed.empty() ? std::string::npos : screen.find(moved) + std::string("(Permission denied), ").size());

    // Nothing was left in the exam's folder; the last lines name where the
    // report went, and only a report in both forms is to be sent.
    EXPECT_EQ(filesMatching(folder.file("exam"), ".*"), std::vector<std::string>{folder.file("exam/exam.txt")});
    const std::string reminder =
        "\nDon't forget to send both exam report files (.report and .report.qm) to your examiner...\n";
    if (landed.empty()) {
      // Every place tried, in order.
      const std::string start = "Finito\nThe report couldn't be saved as \"";
      const size_t name = screen.find(start + "exam.txt.");
      ASSERT_NE(name, std::string::npos) << screen;
      const std::string report = screen.substr(name + start.size(), screen.find('"', name + start.size()) - name -
                                                                        start.size());
      std::string places = report + "\" or \"" + report + ".qm\" (Permission denied)";
      for (const char* other : {"no-home", "no-tmp"}) {
        const std::string there = folder.file(other) + "/" + report;
        places += ", nor as \"" + there + "\" or \"" + there + ".qm\" (No such file or directory)";
      }
      EXPECT_TRUE(screen.ends_with(start + places + "...\n")) << screen;
      EXPECT_EQ(screen.find("Don't forget"), std::string::npos) << screen;
      continue;
    }
    const auto finals = filesMatching(landed, R"(exam\.txt\.\d{8}-\d{6}\.report)");
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_TRUE(screen.ends_with("Finito\nReport saved as \"" + finals[0] + "\" and the encrypted as \"" + finals[0] +
                                 ".qm\"...\n\n" + reminder))
        << screen;
    const std::string report = qm::readFileToString(finals[0]);
    EXPECT_TRUE(report.ends_with("Bye Bye!!!\nFinito\n"));
    EXPECT_EQ(decipheredReport(finals[0] + ".qm"), report);
    const auto temps = filesMatching(landed, R"(exam\.txt\.temp\.startedAt\..*\.report\.qm)");
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_TRUE(report.starts_with(decipheredReport(temps[0])));
    // Out of the exam's folder, for their owner's eyes only.
    for (const std::string& file : {finals[0], finals[0] + ".qm", temps[0]})
      EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
  }
}

// The name of the plain report that a run's last line says it saved; empty
// when it says none.
std::string savedReport(const std::string& out) {
  const std::string start = "Report saved as \"";
  const size_t at = out.rfind(start);
  if (at == std::string::npos) return "";
  const size_t from = at + start.size();
  return out.substr(from, out.find('"', from) - from);
}

// A local time stamp as the reports' names carry it.
std::string localStamp(std::time_t when, const char* format) {
  char text[32];
  std::tm local{};
  localtime_r(&when, &local);
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// Three students run one exam in one folder at once. Started together at the
// top of a second, and answering at once, their runs start and end within it,
// so their temporary and final reports are named alike (tried again, in a new
// folder, on a machine too slow for that).
TEST_F(ExamSessionTest, RunsEndingInOneSecondKeepAReportEach) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    TempDir folder;
    folder.write("exam.txt", "[Q]One?\n[1]yes\n[0]no\n");
    std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(std::time(nullptr) + 1));
    std::vector<std::unique_ptr<StudentAtTerminal>> students;
    for (int i = 0; i < 3; ++i)
      students.push_back(std::make_unique<StudentAtTerminal>(
          folder, withArgs({"exam.txt", "--writeReport", "--retryOff"}, kInOrder)));
    for (auto& student : students) student->press(" ", "2. no");
    // All three answer at the start of one second, so that their runs end in
    // it however slowly each of them started.
    for (auto& student : students) ASSERT_TRUE(student->pty().waitForCanonical(false));
    std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(std::time(nullptr) + 1));
    for (auto& student : students) student->pty().send("1");
    for (auto& student : students) student->expect("Finito");
    std::vector<std::string> saved;
    for (auto& student : students) {
      EXPECT_EQ(student->exitStatus(), 0);
      saved.push_back(folder.file(savedReport(student->screen())));
    }
    std::sort(saved.begin(), saved.end());
    const auto finals = filesMatching(folder, R"(exam\.txt\.\d{8}-\d{6}(-\d+)?\.report)");
    const auto temps = filesMatching(folder, R"(exam\.txt\.temp\.startedAt\.\d{8}_\d{6}(-\d+)?\.report)");
    // The names up to their seconds ("<date>-<time>" is 15 characters).
    std::set<std::string> seconds;
    for (const auto& name : finals) seconds.insert(name.substr(0, folder.file("exam.txt.").size() + 15));
    for (const auto& name : temps) seconds.insert(name.substr(0, folder.file("exam.txt.temp.startedAt.").size() + 15));
    if (seconds.size() > 2) continue;  // not all in one second
    ASSERT_EQ(seconds.size(), 2u);

    const std::string stem = *seconds.begin();  // "exam.txt.<end>" sorts before "exam.txt.temp..."
    EXPECT_EQ(finals, (std::vector<std::string>{stem + "-2.report", stem + "-3.report", stem + ".report"}));
    EXPECT_EQ(saved, finals);
    for (const std::string& report : finals) EXPECT_EQ(decipheredReport(report + ".qm"), qm::readFileToString(report));
    const std::string temp = *seconds.rbegin();
    EXPECT_EQ(temps, (std::vector<std::string>{temp + "-2.report", temp + "-3.report", temp + ".report"}));
    for (const std::string& report : temps) EXPECT_EQ(decipheredReport(report + ".qm"), qm::readFileToString(report));
    return;
  }
  // Whether three runs can end in one second is up to the machine: on one
  // too busy for that, the case is left unchecked rather than failed.
  GTEST_SKIP() << "three runs never ended in one second on this machine";
}

// Another user can take the predictable names in the shared temporary folder
// in advance. The reports still land there, under free names, for their
// owner's eyes only; that user's files and links stay as they were.
TEST_F(ExamSessionTest, NamesTakenInTheTemporaryFolderByAnotherUserAreLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make files of another user";
  namespace fs = std::filesystem;
  constexpr uid_t kOther = 65534;
  fs::create_directory(dir.file("course"));
  dir.write("course/exam.txt", "[Q]One?\n[1]yes\n[0]no\n");
  const std::string shared = dir.file("tmp");
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);

  // Every name that the run could want in the next minute.
  std::vector<std::string> theirFiles, theirLinks;
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now - 1; t <= now + 60; ++t) {
    theirFiles.push_back(shared + "/exam.txt." + localStamp(t, "%Y%m%d-%H%M%S") + ".report");
    theirFiles.push_back(shared + "/exam.txt.temp.startedAt." + localStamp(t, "%Y%m%d_%H%M%S") + ".report.qm");
    theirLinks.push_back(shared + "/exam.txt." + localStamp(t, "%Y%m%d-%H%M%S") + "-2.report.qm");
  }
  for (const std::string& file : theirFiles) {
    ASSERT_TRUE(qm::writeStringToFile(file, "theirs"));
    ASSERT_EQ(::chown(file.c_str(), kOther, kOther), 0);
  }
  for (const std::string& link : theirLinks) {
    ASSERT_EQ(::symlink(dir.file("target").c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), kOther, kOther), 0);
  }

  RunOptions options = StudentAtTerminal::optionsFor(dir);
  options.environment["HOME"] = dir.file("no-home");
  options.environment["TMPDIR"] = shared;
  StudentAtTerminal student(withArgs({qmtest::quizmillBinary(), "course/exam.txt", "--examMode"}, kInOrder),
                            options);
  student.expect("Ready!");
  fs::remove_all(dir.file("course"));  // nor beside the exam: the temporary folder it is
  student.press(" ", "2. no");
  student.press("1", "Finito");
  EXPECT_EQ(student.exitStatus(), 0) << student.screen();

  const auto finals = filesMatching(shared, R"(exam\.txt\.\d{8}-\d{6}-3\.report)");
  ASSERT_EQ(finals.size(), 1u) << student.screen();
  EXPECT_EQ(savedReport(student.screen()), finals[0]);
  const auto temps = filesMatching(shared, R"(exam\.txt\.temp\.startedAt\.\d{8}_\d{6}-2\.report\.qm)");
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_TRUE(decipheredReport(finals[0] + ".qm").starts_with(decipheredReport(temps[0])));
  for (const std::string& ours : {finals[0], finals[0] + ".qm", temps[0]})
    EXPECT_EQ(fs::status(ours).permissions(), fs::perms::owner_read | fs::perms::owner_write) << ours;

  for (const std::string& file : theirFiles) {
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_uid, kOther) << file;
    EXPECT_EQ(qm::readFileToString(file), "theirs") << file;
  }
  for (const std::string& link : theirLinks) EXPECT_TRUE(fs::is_symlink(link)) << link;
  EXPECT_FALSE(fs::exists(dir.file("target")));
}

// A question file as the teacher hands it out: plain, enciphered under
// "secret", or password-independent; with the arguments that open it.
struct ExamFile {
  std::string name;
  std::vector<std::string> args;
};

enum class Kind { kPlain, kEnciphered, kIndependent };
const char* kindName(Kind kind) {
  return kind == Kind::kPlain ? "plain" : kind == Kind::kEnciphered ? "enciphered" : "independent";
}

ExamFile makeExamFile(const TempDir& dir, Kind kind, const std::string& base, const std::string& text) {
  if (kind == Kind::kPlain) {
    dir.write(base, text);
    return {base, {base}};
  }
  qm::ExamInUse keys = qmtest::fixtureKeys();
  EXPECT_TRUE(qm::writeEncryptedFile(keys, dir.file(base), "secret", text, true));
  if (kind == Kind::kEnciphered) return {base + ".qm", {base + ".qm", "--password", "secret"}};
  keys.currentPassword = "secret";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(qm::makePasswordIndependent(keys, dir.file(base + ".qm"), dir.file(base + ".ind.qm")));
  testing::internal::GetCapturedStdout();
  std::filesystem::remove(dir.file(base + ".qm"));
  return {base + ".ind.qm", {base + ".ind.qm"}};
}

TEST_F(ExamSessionTest, EveryKindOfFileRunsEndToEnd) {
  for (Kind kind : {Kind::kPlain, Kind::kEnciphered, Kind::kIndependent}) {
    TempDir folder;
    const ExamFile exam = makeExamFile(folder, kind, "exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n");
    StudentAtTerminal student(folder, withArgs(withArgs(exam.args, {"--examMode"}), kInOrder));
    student.press(" ", "2. Rome");
    student.press("1", "Finito");
    EXPECT_NE(student.sinceLastKey().find("Right Answer!!!\n\nTotal Points: 100.0% (+100.0%)\n1/1 done (1/1 right)"),
              std::string::npos)
        << kindName(kind) << student.screen();
    EXPECT_EQ(student.exitStatus(), 0) << kindName(kind);
    const auto reports = filesMatching(folder, R"(exam\.txt.*\.\d{8}-\d{6}\.report)");
    ASSERT_EQ(reports.size(), 1u) << kindName(kind);
    const std::string report = qm::readFileToString(reports[0]);
    EXPECT_TRUE(report.ends_with("Bye Bye!!!\nFinito\n")) << kindName(kind);
    EXPECT_EQ(decipheredReport(reports[0] + ".qm"), report) << kindName(kind);
  }
}

// The copies that the teacher's own commands make, with no password (the
// installation's default one) and with one, open with none and decipher back.
TEST_F(ExamSessionTest, PasswordIndependentCopiesOpenForEveryPassword) {
  const std::string exam = "[Q]Capital of France?\n[1]Paris\n[0]Rome\n";
  for (const std::vector<std::string>& password : {std::vector<std::string>{}, {"--password", "teacher"}}) {
    const std::string label = password.empty() ? "default password" : "teacher";
    TempDir folder;
    folder.write("exam.txt", exam);
    const RunOptions options = StudentAtTerminal::optionsFor(folder);
    runQuizmill(withArgs({"--encryptFile", "exam.txt"}, password), options);
    const auto made = runQuizmill(withArgs({"--makePasswordIndependent", "exam.txt.qm"}, password), options);
    EXPECT_NE(made.out.find("New password independent file saved as: exam.txt.qm.ind.qm\n"), std::string::npos)
        << label << made.out;

    StudentAtTerminal student(folder, withArgs({"exam.txt.qm.ind.qm", "--examMode"}, kInOrder));
    student.press(" ", "2. Rome");
    EXPECT_NE(student.sinceLastKey().find("Capital of France?\n\n1. Paris\n2. Rome\n"), std::string::npos)
        << label << student.screen();
    student.press("1", "Finito");
    EXPECT_NE(student.sinceLastKey().find("Right Answer!!!"), std::string::npos) << label;
    EXPECT_EQ(student.exitStatus(), 0) << label;

    const auto deciphered = runQuizmill(withArgs({"--decryptFile", "exam.txt.qm.ind.qm"}, password), options);
    EXPECT_NE(deciphered.out.find("Decrypted file saved as exam.txt.qm.ind.qm.txt...\n"), std::string::npos)
        << label << deciphered.out;
    EXPECT_EQ(qm::readFileToString(folder.file("exam.txt.qm.ind.qm.txt")), exam) << label;
  }
}

// Run-only-once markers live partly in machine-wide folders: every test uses
// a file name of its own and removes what it made.
class RunOnlyOnceTest : public ExamSessionTest {
 protected:
  void SetUp() override {
    ExamSessionTest::SetUp();
    base = "once-" + std::to_string(getpid()) + "-" + std::to_string(std::rand()) + ".txt";
  }
  void TearDown() override {
    for (const std::string& name : names)
      for (const std::string& marker : qm::runOnlyOnceMarkerPaths(qm::MarkerFolders{dir.path(), "/run/", "/tmp/"}, name))
        std::filesystem::remove(marker);
  }

  qmtest::RunResult run(std::vector<std::string> args) {
    return runQuizmill(withArgs(std::move(args), {"--terminal"}), StudentAtTerminal::optionsFor(dir));
  }

  // The test's folder open to another account, and the path of a copy of the
  // settings that it can read wherever the sources lie.
  std::string openToAnotherAccount() {
    EXPECT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string settings = dir.write("settings.conf", qm::readFileToString(qmtest::fixtureSettingsFile()));
    EXPECT_EQ(::chmod(settings.c_str(), 0644), 0);
    return settings;
  }

  std::string base;
  std::vector<std::string> names;
};

const std::string kAlreadyRun =
    "This exam has already been run, you can't run it again! If your first try was cut short, call the teacher, "
    "who can let you in again...\n";
const std::string kWrongPassword = "The protection files can't be removed as the password is wrong...\n";
const std::string kRemoved = "The run only once file protections were removed...\n";

TEST_F(RunOnlyOnceTest, SecondRunStopsAndOnlyTheRightPasswordRemovesTheMarkers) {
  for (Kind kind : {Kind::kPlain, Kind::kEnciphered, Kind::kIndependent}) {
    const ExamFile exam = makeExamFile(dir, kind, std::string(kindName(kind)) + "-" + base, "[Q]Q?\n[1]a\n[0]b\n");
    names.push_back(exam.name);
    const auto once = withArgs(exam.args, {"--runOnlyOnce"});

    auto result = run(once);
    EXPECT_NE(result.out.find("Ready!"), std::string::npos) << kindName(kind) << result.out;
    result = run(once);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.err.ends_with(kAlreadyRun)) << kindName(kind) << result.out;
    EXPECT_EQ(result.out.find("Ready!"), std::string::npos);

    // A wrong password, or none (the default password then), removes
    // nothing, and the exam still stops; the refusal shows in the exit
    // status. An enciphered exam does not even open under that password; a
    // password-independent copy opens without one. An empty one is refused
    // before anything is read.
    for (const std::vector<std::string>& password : {std::vector<std::string>{"--password", "wrong"}, {}}) {
      for (const bool named : {true, false}) {  // named as a file too, or only as the option's value
        std::vector<std::string> args = withArgs({"--removeRunOnlyOnceProtections", exam.name, "--runOnlyOnce"}, password);
        if (named) args.insert(args.begin(), exam.name);
        result = run(args);
        EXPECT_EQ(result.exitStatus, 1);
        if (kind == Kind::kEnciphered)
          EXPECT_TRUE(result.err.ends_with(
              "The file provided (" + exam.name + ") doesn't open: " +
              (password.empty() ? "it needs its password (--password)" : "the password is wrong") +
              ", or the file was made with other installation settings than " + qmtest::fixtureSettingsFile() +
              "...\n" + kWrongPassword))
              << result.err;
        else
          EXPECT_TRUE(result.err.ends_with(kWrongPassword + kAlreadyRun)) << kindName(kind) << result.err;
        EXPECT_EQ(result.out.find("Ready!"), std::string::npos) << kindName(kind);
      }
    }
    result = run({"--removeRunOnlyOnceProtections", exam.name, "--password", "", "--runOnlyOnce"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, "option --password needs a value, not an empty one\n");
    EXPECT_EQ(result.out, "");
    if (kind == Kind::kPlain) continue;  // a plain file has no password that opens it

    // The right password, with the file named only as the option's value.
    result = run({"--removeRunOnlyOnceProtections", exam.name, "--password", "secret", "--runOnlyOnce"});
    EXPECT_NE(result.out.find(kRemoved), std::string::npos) << kindName(kind) << result.out;
    EXPECT_NE(result.out.find("Ready!"), std::string::npos) << kindName(kind);
    EXPECT_EQ(result.exitStatus, 0) << kindName(kind);
    // The markers are gone, and this run did not make them again.
    result = run(once);
    EXPECT_NE(result.out.find("Ready!"), std::string::npos) << kindName(kind) << result.out;
    result = run(once);
    EXPECT_TRUE(result.err.ends_with(kAlreadyRun)) << kindName(kind);
  }
}

// A password-independent copy starts without any password, also when it is
// named only after "--removeRunOnlyOnceProtections": a wrong password removes
// nothing (exit status 1) and an exam never run goes on as usual.
TEST_F(RunOnlyOnceTest, APasswordIndependentCopyNeverRunGoesOnWithAWrongPassword) {
  const ExamFile exam = makeExamFile(dir, Kind::kIndependent, base, "[Q]Q?\n[1]a\n[0]b\n");
  names.push_back(exam.name);
  for (const std::vector<std::string>& password :
       {std::vector<std::string>{"--password", "wrong"}, std::vector<std::string>{}}) {
    const auto result = run(withArgs({"--removeRunOnlyOnceProtections", exam.name}, password));
    EXPECT_NE(result.err.find(kWrongPassword), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("Quizz: 1 questions loaded!"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.out;
    EXPECT_EQ(result.exitStatus, 1);
  }
}

TEST_F(RunOnlyOnceTest, AMarkerThatStaysIsNamedAndFailsTheExitStatus) {
  const ExamFile exam = makeExamFile(dir, Kind::kEnciphered, base, "[Q]Q?\n[1]a\n[0]b\n");
  names.push_back(exam.name);
  // Something no removal can take away: a folder that is not empty.
  const std::string marker = qm::runOnlyOnceMarkerPaths(qm::MarkerFolders{dir.path(), "/run/", "/tmp/"}, exam.name)[2];
  ASSERT_TRUE(std::filesystem::create_directory(marker));
  ASSERT_TRUE(qm::writeStringToFile(marker + "/inside", ""));
  const auto result = run({"--removeRunOnlyOnceProtections", exam.name, "--password", "secret"});
  std::filesystem::remove_all(marker);
  EXPECT_NE(result.out.find("The protection file \"" + marker + "\" couldn't be removed...\n"), std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find(kRemoved), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.out;  // the exam still runs
  EXPECT_EQ(result.exitStatus, 1);
}

// Any user can make files where the /tmp and /run markers go; another user's
// file there blocks nobody else, while the user's own or root's does.
TEST_F(RunOnlyOnceTest, AnotherUsersMarkerInASharedFolderDoesNotStopTheExam) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make files of another user";
  const ExamFile exam = makeExamFile(dir, Kind::kPlain, base, "[Q]Q?\n[1]a\n[0]b\n");
  names.push_back(exam.name);
  const auto markers = qm::runOnlyOnceMarkerPaths(qm::MarkerFolders{dir.path(), "/run/", "/tmp/"}, exam.name);
  for (const std::string& shared : {markers[1], markers[2]}) {
    ASSERT_TRUE(qm::writeStringToFile(shared, ""));
    ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
  }
  auto result = run(withArgs(exam.args, {"--runOnlyOnce"}));
  EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.out;
  EXPECT_EQ(result.exitStatus, 0);

  // Without the home marker this run made, root's /tmp marker still stops it.
  std::filesystem::remove(markers[0]);
  ASSERT_EQ(::chown(markers[2].c_str(), 0, 0), 0);
  result = run(withArgs(exam.args, {"--runOnlyOnce"}));
  EXPECT_TRUE(result.err.ends_with(kAlreadyRun)) << result.out;
}

// Two students of one machine, each with a home of their own, run an exam
// of the class folder by a name that climbs out of their working folder as
// far as out of the folder of home markers. A student's marker stays in her
// home (here: with such a name she has none there) and blocks nobody but
// her; none is left beside the exam, where it would lock out the others.
TEST_F(RunOnlyOnceTest, AStudentsMarkersNeverLeaveHerHomeNorBlockAnotherStudent) {
  const std::vector<std::string> other = unprivilegedCommand({qmtest::quizmillBinary()});
  if (geteuid() != 0 || other.empty()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  namespace fs = std::filesystem;
  const std::string settings = openToAnotherAccount();
  fs::create_directories(dir.file("class"));
  ASSERT_EQ(::chmod(dir.file("class").c_str(), 01777), 0);
  const std::string exam = dir.write("class/" + base, "[CONFIG]runOnlyOnce=1;[/CONFIG]\n[Q]Q?\n[1]a\n[0]b\n");
  ASSERT_EQ(::chmod(exam.c_str(), 0644), 0);
  // From home/w1/w2 as from home/.config/.qm, "../../../" is the test's folder.
  const std::string typed = "../../../class/" + base;
  names.push_back(typed);
  auto runAs = [&](const std::string& student, bool otherAccount) {
    const std::string home = dir.file(student);
    fs::create_directories(home + "/w1/w2");
    if (otherAccount) {
      for (const std::string& folder : {home, home + "/w1", home + "/w1/w2"})
        EXPECT_EQ(::chown(folder.c_str(), qmtest::kOtherUser, qmtest::kOtherUser), 0);
    }
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    options.workingDirectory = home + "/w1/w2";
    options.environment["HOME"] = home;
    options.environment["QUIZMILL_SETTINGS"] = settings;
    std::vector<std::string> argv = otherAccount ? other : std::vector<std::string>{qmtest::quizmillBinary()};
    argv.insert(argv.end(), {typed, "--terminal"});
    return runCommand(argv, options);
  };

  auto result = runAs("ana", true);
  EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.out;
  EXPECT_EQ(qmtest::namesIn(dir.file("class")), std::vector<std::string>{base});
  EXPECT_FALSE(fs::exists(dir.file("ana/.config/.qm")) && !fs::is_empty(dir.file("ana/.config/.qm")));
  result = runAs("ana", true);  // her own marker stops her
  EXPECT_TRUE(result.err.ends_with(kAlreadyRun)) << result.out;

  result = runAs("rui", false);  // another account, on his first try
  EXPECT_NE(result.out.find("Ready!"), std::string::npos) << result.out;
  EXPECT_EQ(result.exitStatus, 0);
}

// The teacher removes the protections of a web exam. The server takes only
// students' names: with the teacher's own the login fails and nothing is
// removed, which the exit status says; with a student's the run that
// follows sends no grade and no report in her name. Either way the lines
// say which markers went.
TEST_F(RunOnlyOnceTest, RemovalSaysWhatWentAndTheRunAfterItPostsNothing) {
  qmtest::HttpServer server;
  server.setReply("/grade", {.body = "1"});
  server.setReply("/report", {.body = "1"});
  const std::string block = "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                            ";webReportUrl=" + server.url("/report") + ";runOnlyOnce=1;[/CONFIG]\n";
  const ExamFile exam = makeExamFile(dir, Kind::kEnciphered, base, block + "[Q]Q?\n[1]a\n[0]b\n");
  names.push_back(exam.name);
  const auto markers = qm::runOnlyOnceMarkerPaths(qm::MarkerFolders{dir.path(), "/run/", "/tmp/"}, exam.name);
  const std::vector<std::string> remove = {"--removeRunOnlyOnceProtections", exam.name, "--password", "secret"};

  server.setReply("/login", {.body = "1"});
  ASSERT_NE(run(withArgs(exam.args, {"--webAuthUser", "ana"})).out.find("Ready!"), std::string::npos);
  ASSERT_TRUE(qm::fileExists(markers[0]));
  const size_t studentPosts = server.requests().size();

  server.setReply("/login", {.body = "0"});
  auto result = run(withArgs(remove, {"--webAuthUser", "teacher"}));
  EXPECT_NE(result.err.find("Web authentication failed for user \"teacher\"...\n"), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find(kRemoved), std::string::npos) << result.out;
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(qm::fileExists(markers[0]));

  std::string removed = "Protection files removed:";
  for (const std::string& marker : markers)
    if (qm::fileExists(marker)) removed += " \"" + marker + "\"";  // /run's only when root ran it
  removed += "...\n";
  server.setReply("/login", {.body = "1"});
  const size_t before = server.requests().size();
  result = run(withArgs(remove, {"--webAuthUser", "ana"}));
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  const std::string noPosts =
      "This run follows the removal of the protections: it sends no grade and no report to the server...\n";
  // Said before the run, and again in its introduction (a terminal is
  // cleared as the run starts).
  const size_t said = result.out.find(kRemoved + removed);
  ASSERT_NE(said, std::string::npos) << result.out;
  EXPECT_NE(result.out.find(kRemoved + removed + noPosts + "\nReady!\n", said + 1), std::string::npos) << result.out;
  EXPECT_TRUE(server.waitForRequests(before + 1));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), before + 1) << "only the login";
  EXPECT_EQ(requests.back().path, "/login");
  EXPECT_GE(studentPosts, 3u);  // the student's own run did post
  for (const std::string& marker : markers) EXPECT_FALSE(qm::fileExists(marker)) << marker;

  result = run(withArgs(remove, {"--webAuthUser", "ana"}));  // nothing left to remove
  EXPECT_NE(result.out.find(kRemoved + "No protection file was found to remove...\n"), std::string::npos)
      << result.out;
}

// The teacher's removal reaches the teacher's own markers (root's: every
// marker but those in another student's home). A student's home marker goes
// only with her own removal, or by hand.
TEST_F(RunOnlyOnceTest, AStudentsHomeMarkerGoesOnlyWithHerOwnRemoval) {
  const std::vector<std::string> other = unprivilegedCommand({qmtest::quizmillBinary()});
  if (geteuid() != 0 || other.empty()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  namespace fs = std::filesystem;
  const std::string settings = openToAnotherAccount();
  const ExamFile exam = makeExamFile(dir, Kind::kEnciphered, base, "[CONFIG]runOnlyOnce=1;[/CONFIG]\n[Q]Q?\n[1]a\n");
  ASSERT_EQ(::chmod(dir.file(exam.name).c_str(), 0644), 0);
  names.push_back(exam.name);
  const std::string home = dir.file("ana");
  fs::create_directories(home);
  ASSERT_EQ(::chown(home.c_str(), qmtest::kOtherUser, qmtest::kOtherUser), 0);
  auto runAs = [&](bool student, const std::vector<std::string>& args) {
    RunOptions options = StudentAtTerminal::optionsFor(dir);
    options.environment["QUIZMILL_SETTINGS"] = settings;
    if (student) options.environment["HOME"] = home;
    std::vector<std::string> argv = student ? other : std::vector<std::string>{qmtest::quizmillBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--terminal");
    return runCommand(argv, options);
  };
  const auto markers = qm::runOnlyOnceMarkerPaths(qm::MarkerFolders{home, "/run/", "/tmp/"}, exam.name);
  const std::vector<std::string> remove = {"--removeRunOnlyOnceProtections", exam.name, "--password", "secret"};

  ASSERT_NE(runAs(true, exam.args).out.find("Ready!"), std::string::npos);
  auto result = runAs(false, remove);
  EXPECT_NE(result.out.find(kRemoved + "Protection files removed: \"" + markers[2] + "\"...\n"), std::string::npos)
      << result.out;
  EXPECT_TRUE(qm::fileExists(markers[0]));
  EXPECT_TRUE(runAs(true, exam.args).err.ends_with(kAlreadyRun));

  result = runAs(true, remove);
  EXPECT_NE(result.out.find(kRemoved + "Protection files removed: \"" + markers[0]), std::string::npos) << result.out;
  EXPECT_NE(runAs(true, exam.args).out.find("Ready!"), std::string::npos);
}

TEST_F(ExamSessionTest, UploadsReachTheServerAfterTheRun) {
  qmtest::HttpServer server;
  server.setReply("/login", {.body = "1"});
  server.setReply("/grade", {.body = "1", .delay = std::chrono::milliseconds(1000)});
  server.setReply("/report", {.body = "1"});
  dir.write("exam.txt", "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                            ";webReportUrl=" + server.url("/report") + "[/CONFIG]\n[Q]Q?\n[1]a\n[0]b\n[A]it's me\n");
  const auto result = runQuizmill({"exam.txt", "--webAuthUser", "ana", "--terminal"}, StudentAtTerminal::optionsFor(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.err.find("Web authentication successful for user \"ana\"...\n"), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("Exam grade submitted successfuly to the server...\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Report submitted successfuly to the server...\n"), std::string::npos);
  std::map<std::string, std::map<std::string, std::string>> posted;
  for (const auto& request : server.requests()) posted[request.path] = qmtest::decodeFormBody(request.body);
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted["/login"], (std::map<std::string, std::string>{{"u", "ana"}}));
  EXPECT_EQ(posted["/grade"], (std::map<std::string, std::string>{{"u", "ana"}, {"v", "0.0000"}}));
  EXPECT_EQ(posted["/report"]["u"], "ana");
  EXPECT_NE(posted["/report"]["report"].find("Exam Author: it''s me\n"), std::string::npos);
  EXPECT_TRUE(posted["/report"]["report"].ends_with("Bye Bye!!!\nFinito\n"));
}

// Names the program did not write itself, made of bytes a terminal obeys:
// an exam file's, the web user's and a class list's. Everywhere they are
// shown (the screen, the report, the posts) their control characters are
// written out, so that nobody's terminal clears or changes its title, and no
// line or grade-list row is forged.
TEST_F(ExamSessionTest, ControlCharactersInNamesAreShownEscaped) {
  qmtest::HttpServer server;
  for (const char* path : {"/login", "/grade", "/report"}) server.setReply(path, {.body = "1"});
  const std::string exam = "e\033[2J\033]0;PWN\aTotal Points: 100.0%\nx.qm";
  const std::string examShown = "e\\033[2J\\033]0;PWN\\007Total Points: 100.0%\\nx.qm";
  const std::string user = "eve;100.0000\n2026-12-15 23:59:00;ana";
  const std::string userShown = "eve;100.0000\\n2026-12-15 23:59:00;ana";
  dir.write(exam, "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                      ";webReportUrl=" + server.url("/report") + "[/CONFIG]\n[Q]Q?\n[1]a\n[0]b\n");
  dir.write("class\x9b.txt", "Ana\033[31m\r\n");
  StudentAtTerminal student(
      dir, withArgs({exam, "--webAuthUser", user, "--students", "class\x9b.txt", "--writeReport", "--retryOff"},
                    kInOrder));
  student.press(" ", "2. b");
  student.press("1", "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  const std::string screen = student.screen();
  EXPECT_NE(screen.find("Ana\\033[31m:\nQ?"), std::string::npos) << screen;  // her turn
  EXPECT_NE(screen.find("1/1\t- Ana\\033[31m (0 skipped)..."), std::string::npos) << screen;

  std::string report;
  for (const std::string& name : qmtest::namesIn(dir.path()))
    if (std::regex_search(name, std::regex(R"(\.\d{8}-\d{6}\.report$)"))) report = qm::readFileToString(dir.file(name));
  ASSERT_FALSE(report.empty()) << ::testing::PrintToString(qmtest::namesIn(dir.path()));
  ASSERT_TRUE(server.waitForRequests(3));
  std::map<std::string, std::map<std::string, std::string>> posted;
  for (const auto& request : server.requests()) posted[request.path] = qmtest::decodeFormBody(request.body);
  const struct {
    const char* where;
    std::string text;
  } places[] = {{"screen", screen}, {"report", report}, {"posted report", posted["/report"]["report"]}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.where);
    EXPECT_NE(place.text.find("Input File: " + examShown + "\n"), std::string::npos) << place.text;
    EXPECT_NE(place.text.find("Web Authentication: User " + userShown + ";"), std::string::npos);
    EXPECT_NE(place.text.find("Students List: On (\"class\\233.txt\")"), std::string::npos);
    EXPECT_EQ(place.text.find(exam), std::string::npos);
    EXPECT_EQ(place.text.find("\033]0;"), std::string::npos);
    EXPECT_EQ(place.text.find("\n2026-12-15"), std::string::npos);
    EXPECT_EQ(place.text.find("Ana\033"), std::string::npos);
  }
  for (const char* path : {"/login", "/grade", "/report"}) EXPECT_EQ(posted[path]["u"], userShown) << path;
}

// A grade or a report that the server does not accept (any reply but "1")
// is said, so that the student can tell the teacher; the run itself is not
// failed by it.
TEST_F(ExamSessionTest, UploadsTheServerRefusedAreSaid) {
  qmtest::HttpServer server;
  server.setReply("/login", {.body = "1"});
  server.setReply("/grade", {.body = "0"});
  server.setReply("/report", {.status = 500, .body = "full"});
  dir.write("exam.txt", "[CONFIG]webAuthUrl=" + server.url("/login") + ";webGradeUrl=" + server.url("/grade") +
                            ";webReportUrl=" + server.url("/report") + "[/CONFIG]\n[Q]Q?\n[1]a\n[0]b\n");
  const auto result = runQuizmill({"exam.txt", "--webAuthUser", "ana", "--terminal"}, StudentAtTerminal::optionsFor(dir));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find("The server didn't accept the exam grade, please tell your teacher...\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("The server didn't accept the report, please tell your teacher...\n"), std::string::npos);
  EXPECT_EQ(result.out.find("successfuly"), std::string::npos);
  EXPECT_EQ(server.requests().size(), 3u);
}

// A class list that cannot be read is named, with the system's reason, where
// the student and the report see it; the run goes on without names.
TEST_F(ExamSessionTest, AClassListThatCannotBeReadIsNamed) {
  dir.write("exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n");
  StudentAtTerminal student(dir, withArgs({"exam.txt", "--students", "nonexist.txt", "--writeReport", "--retryOff"},
                                          kInOrder));
  student.expect("Ready!");
  EXPECT_NE(student.screen().find("\033[3JThe students list (nonexist.txt) can't be read: No such file or "
                                  "directory...\nLoading...\n"),
            std::string::npos)
      << student.screen();
  student.press(" ", "2. Rome");
  student.press("1", "Finito");
  EXPECT_EQ(student.exitStatus(), 0);
  const auto reports = filesMatching(dir, R"(exam\.txt\.\d{8}-\d{6}\.report)");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(qm::readFileToString(reports[0]).starts_with("The students list (nonexist.txt) can't be read"));
}

// An exam that the student's account may not read says so, with the
// system's reason, instead of blaming its questions or its password.
TEST_F(ExamSessionTest, AnExamTheUserCannotReadIsNamedWithTheReason) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run the program as another user";
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string exam = dir.write("exam.txt", "[Q]Capital of France?\n[1]Paris\n[0]Rome\n" + std::string(200, ' '));
  ASSERT_EQ(::chmod(exam.c_str(), 0600), 0);
  RunOptions options = StudentAtTerminal::optionsFor(dir);
  // A copy the other account can read wherever the sources lie.
  options.environment["QUIZMILL_SETTINGS"] =
      dir.write("settings.conf", qm::readFileToString(qmtest::fixtureSettingsFile()));
  const auto result = qmtest::runCommand({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                          qmtest::quizmillBinary(), "exam.txt", "--terminal"},
                                         options);
  EXPECT_EQ(result.err, "QM: Reading file exam.txt...\nThe file provided (exam.txt) can't be read: Permission denied...\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(ExamSessionTest, CsvExportEndsTheSession) {
  const std::string text = "[Q]Say \"hi\"\n[1]hi\n\n[Q]Type it\n[W]echo \"x\"\n";
  for (Kind kind : {Kind::kPlain, Kind::kEnciphered, Kind::kIndependent}) {
    TempDir folder;
    const ExamFile exam = makeExamFile(folder, kind, "exam.txt", text);
    const auto result = runQuizmill(withArgs(exam.args, {"--exportToCSV", "out.csv", "--shuffleQuestionsOff"}),
                                    StudentAtTerminal::optionsFor(folder));
    EXPECT_EQ(result.out.find("Ready!"), std::string::npos) << kindName(kind);
    if (kind == Kind::kIndependent) {
      // Opened through the start hash, not the password: nothing is exported,
      // which the exit status tells.
      EXPECT_EQ(result.exitStatus, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err,
                "QM: Reading file exam.txt.ind.qm...\nThe CSV data wasn't exported: the file (exam.txt.ind.qm) was "
                "opened without its password, as a password-independent file opens, and only its password gives its "
                "questions out...\n");
      EXPECT_FALSE(qm::fileExists(folder.file("out.csv")));
      continue;
    }
    EXPECT_EQ(result.exitStatus, 0) << kindName(kind);
    EXPECT_TRUE(result.out.ends_with("The CSV data was saved on the \"out.csv\" file...\n")) << result.out;
    EXPECT_EQ(qm::readFileToString(folder.file("out.csv")), "\"Say 'hi'\";\"hi\";1\n\"Type it\";\"echo 'x'\";1\n");
  }
}

}  // namespace
