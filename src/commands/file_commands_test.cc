// The file commands, run as the real program on the fixture installation
// settings, in a folder of their own.
#include "commands/file_commands.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "config/settings.h"
#include "questions/config_section.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/independent_files.h"
#include "security/password_hashes.h"
#include "security/question_text_encipher.h"
#include "security/report_files.h"
#include "support/fixture_keys.h"
#include "support/mistaken_ciphertext.h"
#include "support/process.h"
#include "support/student_terminal.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

using qmtest::fixtureKeys;

const std::string kExam = "[Q]Which command lists files?[W]ls[||]ls -l\n[Q]Capital of France?[1]Paris[0]Rome\n";

std::vector<std::string> withPassword(std::vector<std::string> args, const std::vector<std::string>& password) {
  args.insert(args.end(), password.begin(), password.end());
  return args;
}

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { initGlobalState(); }

  // Runs the program in the folder; a command that fails or refuses ends
  // with status 1, having said why on standard error alone.
  qmtest::RunResult run(const std::vector<std::string>& args, int status = 0) {
    qmtest::RunOptions options;
    options.workingDirectory = dir.path();
    auto result = qmtest::runQuizmill(args, options);
    EXPECT_EQ(result.exitStatus, status) << ::testing::PrintToString(args);
    if (status != 0) {
      EXPECT_EQ(result.out, "") << ::testing::PrintToString(args);
    }
    return result;
  }
  // The line that refuses a file that does not open under a wrong password.
  static std::string wrongPasswordLine(const std::string& name) {
    return "The file provided (" + name + ") doesn't open: the password is wrong, or the file was made with other "
           "installation settings than " + qmtest::fixtureSettingsFile() + "...\n";
  }
  std::string read(const std::string& name) const { return readFileToString(dir.file(name)); }
  bool exists(const std::string& name) const { return fileExists(dir.file(name)); }
  // The text of an enciphered file of the folder, or "" when it does not open.
  std::string decipher(const std::string& name, const std::string& password) const {
    std::string text;
    aesDecryptBytes(fixtureKeys(), read(name), password, text, true, true);
    return text;
  }
  static std::string hashLine(const std::string& password) {
    return "This is the hash to start the exams: " + startHash(fixtureKeys(), password) + "\n";
  }

  qmtest::TempDir dir;
};

TEST_F(FileCommandsTest, EncipherAndDecipherRoundTrip) {
  dir.write("exam.txt", kExam);
  const std::string& defaultPassword = fixtureKeys().defaultPassword;
  auto result = run({"--encryptFile", "exam.txt"});
  EXPECT_EQ(result.out,
            "Encrypting file using the default password (used on reports also)...\n"
            "Encrypted file saved as: exam.txt.qm.\n"
            "Don't forget to execute an history -d -2 to clear this command...\n" +
                hashLine(defaultPassword));
  ConfigSection block(decipher("exam.txt.qm", defaultPassword));
  EXPECT_EQ(block.settings, (std::unordered_map<std::string, std::string>{
                                {"reportPassword", reportPasswordFor(fixtureKeys(), defaultPassword)}, {"decryptable", "1"}}));
  EXPECT_EQ(block.remainder, kExam);

  result = run({"--decryptFile", "exam.txt.qm"});
  EXPECT_EQ(result.err, "Decrypting the file using the default password...\n");
  EXPECT_EQ(result.out, "Decrypted file saved as exam.txt.qm.txt...\n");
  EXPECT_EQ(read("exam.txt.qm.txt"), kExam);  // without the block
}

TEST_F(FileCommandsTest, GivenPasswordIsMaskedAndItsHashShown) {
  dir.write("exam.txt", kExam);
  auto result = run({"--encryptFile", "exam.txt", "--password", "s3cr\xC3\xA9t", "--showFullHash"});
  EXPECT_EQ(result.out,
            "Encrypting file using the password \"******\" (used on reports also)...\n"
            "Encrypted file saved as: exam.txt.qm.\n"
            "Don't forget to execute an history -d -2 to clear this command...\n" +
                hashLine("s3cr\xC3\xA9t") + "The full SHA2 hash was: " + derivedKeyText(fixtureKeys(), "s3cr\xC3\xA9t") + "\n");
  EXPECT_EQ(result.out.find("s3cr"), std::string::npos);
  EXPECT_EQ(ConfigSection(decipher("exam.txt.qm", "s3cr\xC3\xA9t")).remainder, kExam);

  result = run({"--decryptFile", "exam.txt.qm", "--password", "s3cr\xC3\xA9t"});
  EXPECT_EQ(result.err, "Decrypting the file using the password \"******\"...\n");
  EXPECT_EQ(result.out, "Decrypted file saved as exam.txt.qm.txt...\n");
  EXPECT_EQ(read("exam.txt.qm.txt"), kExam);

  // A wrong password: the file is named, as a run names it, and the
  // settings in use.
  result = run({"--decryptFile", "exam.txt.qm", "--password", "wrong"}, 1);
  EXPECT_EQ(result.err, "Decrypting the file using the password \"*****\"...\n" + wrongPasswordLine("exam.txt.qm"));
}

TEST_F(FileCommandsTest, ForcedOptionsAreWrittenIntoTheBlock) {
  using Settings = std::unordered_map<std::string, std::string>;
  const struct {
    std::vector<std::string> options;
    Settings forced;        // settings expected besides reportPassword and decryptable
  } cases[] = {
      {{"--examMode"}, {{"examMode", "1"}}},
      {{"--examMode", "false"}, {{"examMode", "0"}}},
      {{"--examMode", "FaLsE"}, {{"examMode", "0"}}},
      {{"--examMode", "0"}, {{"examMode", "0"}}},
      {{"--examMode", "1"}, {{"examMode", "1"}}},
      {{"--examMode=TRUE"}, {{"examMode", "1"}}},
      {{"--startAt", "0"}, {}},
      {{"--startAt", "007"}, {{"startAt", "007"}}},
      {{"--startAt", "12a"}, {}},
      {{"--stopAt", "99999999999"}, {}},
      {{"--minVersion", "110", "--terminal", "--retryOff"},
       {{"minVersion", "110"}, {"terminal", "1"}, {"retryOff", "1"}}},
      {{"--webGradeUrl", "http://127.0.0.1/g.php"}, {{"webGradeUrl", "http://127.0.0.1/g.php"}}},
      {{"--students", "class.txt"}, {{"writeReport", "1"}}},
      {{"--runOnlyOnce", "--shuffleQuestionsOff", "--shuffleOptionsOff", "--mentalMode", "--writeReport", "0"},
       {{"runOnlyOnce", "1"}, {"shuffleQuestionsOff", "1"}, {"shuffleOptionsOff", "1"}, {"mentalMode", "1"},
        {"writeReport", "0"}}},
  };
  const std::string& defaultPassword = fixtureKeys().defaultPassword;
  for (const auto& c : cases) {
    dir.write("exam.txt", kExam);
    std::vector<std::string> args = {"--forceArguments", "exam.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    auto result = run(args);
    const std::string label = ::testing::PrintToString(c.options);
    EXPECT_EQ(result.out,
              "The arguments were forced, and can't be changed anymore when running the exams...\n"
              "Encryption done using the default password...\n"
              "Output file saved as: exam.txt.qm\n" +
                  hashLine(defaultPassword))
        << label;
    Settings expected = c.forced;
    expected["reportPassword"] = reportPasswordFor(fixtureKeys(), defaultPassword);
    expected["decryptable"] = "1";
    ConfigSection block(decipher("exam.txt.qm", defaultPassword));
    EXPECT_EQ(block.settings, expected) << label;
    EXPECT_EQ(block.remainder, kExam) << label;
  }
}

TEST_F(FileCommandsTest, ForcingKeepsTheFilesOwnSettingsAndReplacesItsReportPassword) {
  dir.write("exam.txt", "[CONFIG]examMode=1;reportPassword=mine;webAuthUrl=http://a/b[/CONFIG]\n" + kExam);
  auto result = run({"--forceArguments", "exam.txt", "--password", "teacher", "--retryOff", "--notDecryptable", "0"});
  EXPECT_EQ(result.out,
            "The arguments were forced, and can't be changed anymore when running the exams...\n"
            "Encryption done using the password provided by the user...\n"
            "Output file saved as: exam.txt.qm\n"
            "Don't forget to execute an history -d -2 to clear this command with password in it...\n" +
                hashLine("teacher") +
                "Attention!!! This file can't be decrypted later as you have --notDecrypted turned on...\n");
  ConfigSection block(decipher("exam.txt.qm", "teacher"));
  EXPECT_EQ(block.settings, (std::unordered_map<std::string, std::string>{{"examMode", "1"},
                                                                          {"webAuthUrl", "http://a/b"},
                                                                          {"retryOff", "1"},
                                                                          {"notDecryptable", "0"},
                                                                          {"decryptable", "0"},
                                                                          {"reportPassword", reportPasswordFor(fixtureKeys(), "teacher")}}));
  EXPECT_EQ(block.remainder, "\n" + kExam);

  result = run({"--decryptFile", "exam.txt.qm", "--password", "teacher"}, 1);
  EXPECT_EQ(result.err,
            "Decrypting the file using the password \"*******\"...\n"
            "You are not allowed to decrypt this file...\n");
  EXPECT_FALSE(exists("exam.txt.qm.txt"));
}

TEST_F(FileCommandsTest, AForcedValueTheBlockCannotHoldIsRefused) {
  dir.write("exam.txt", kExam);
  for (const std::string value : {"http://127.0.0.1/login.php?exam=1", "http://a/b;c", "http://a/\nb",
                                  "http://a/b\r", "x[/CONFIG][Q]injected"}) {
    auto result = run({"--forceArguments", "exam.txt", "--examMode", "--webReportUrl", value}, 1);
    EXPECT_EQ(result.err,
              "Operation failed: The value of --webReportUrl can't hold \";\", \"=\", a line break or "
              "\"[/CONFIG]\", nothing was written...\n")
        << value;
    EXPECT_FALSE(exists("exam.txt.qm")) << value;
  }
}

// What the commands write reads back to exactly the file's own settings, with
// the report password and the decryptable switch; a block that cannot be
// written so is refused, naming the setting, and nothing is written.
TEST_F(FileCommandsTest, TheFilesOwnSettingsReadBackOrNothingIsWritten) {
  const struct {
    std::string block;    // what opens the file
    std::string refused;  // the setting named, or "" when the file is written
  } cases[] = {
      {"[CONFIG]examMode=1;note=[/CONFI\nG][/CONFIG]\n", "note"},
      {"[CONFIG]examMode=1;b=[/CON\nFIG];a=[/CONFI\r\nG][/CONFIG]", "a"},
      {"[CONFIG]x[/CONFI\nG]y=1;examMode=1[/CONFIG]", "x[/CONFIG]y"},
      {"[CONFIG]examMode=1;note=[/CONFI;x=G];=5;d=;url=http://h/a.php?x[/CONFIG]\n", ""},
      {"[CONFIG]examMode = 1;c=3=4;b\n=2;s=[CONFIG];t=[/config][/CONFIG]", ""},
      {"[CONFIG]examMode=1\n", ""},  // never closed: no settings
  };
  const std::string& defaultPassword = fixtureKeys().defaultPassword;
  for (const auto& c : cases) {
    for (const std::string command : {"--encryptFile", "--forceArguments"}) {
      const std::string label = command + " " + ::testing::PrintToString(c.block);
      dir.write("exam.txt", c.block + kExam);
      dir.write("exam.txt.qm", "earlier");
      auto result = run({command, "exam.txt"}, c.refused.empty() ? 0 : 1);
      if (!c.refused.empty()) {
        EXPECT_EQ(result.err, std::string(command == "--encryptFile" ? "Encryption" : "Operation") +
                                  " failed: The [CONFIG] setting \"" + c.refused +
                                  "\" holds \"[/CONFIG]\" once its line breaks are removed, nothing was written...\n")
            << label;
        EXPECT_EQ(read("exam.txt.qm"), "earlier") << label;
        continue;
      }
      const ConfigSection own(c.block + kExam);
      auto expected = own.settings;
      expected["reportPassword"] = reportPasswordFor(fixtureKeys(), defaultPassword);
      expected["decryptable"] = "1";
      const ConfigSection written(decipher("exam.txt.qm", defaultPassword));
      EXPECT_EQ(written.settings, expected) << label;
      EXPECT_EQ(written.remainder, own.remainder) << label;
    }
  }

  // A forced value takes the place of one that could not have been written.
  dir.write("exam.txt", "[CONFIG]webAuthUrl=http://a/[/CONFI\nG];examMode=1[/CONFIG]" + kExam);
  auto result = run({"--forceArguments", "exam.txt", "--webAuthUrl", "http://127.0.0.1/login.php"});
  EXPECT_NE(result.out.find("Output file saved as: exam.txt.qm\n"), std::string::npos) << result.out;
  EXPECT_EQ(ConfigSection(decipher("exam.txt.qm", defaultPassword)).settings,
            (std::unordered_map<std::string, std::string>{{"webAuthUrl", "http://127.0.0.1/login.php"},
                                                          {"examMode", "1"},
                                                          {"reportPassword", reportPasswordFor(fixtureKeys(), defaultPassword)},
                                                          {"decryptable", "1"}}));
}

// Named as cut: a length that is not whole blocks, or whole blocks that open
// but lack their end.
TEST_F(FileCommandsTest, TruncatedOrShortEncipheredFilesDoNotOpen) {
  dir.write("exam.txt", kExam);
  run({"--encryptFile", "exam.txt"});
  const std::string whole = read("exam.txt.qm");
  const std::string notWhole =
      "The file provided (cut.qm) is cut short or was changed on the way: an encrypted file is made of whole blocks "
      "of 16 bytes (copy it again)...\n";
  const std::string endMissing = "The file provided (cut.qm) is cut short: its end is missing (copy it again)...\n";
  const std::pair<size_t, std::string> cuts[] = {
      {1, notWhole}, {15, notWhole}, {16, endMissing}, {32, endMissing}, {whole.size() - 10, notWhole}};
  for (const auto& [cut, line] : cuts) {
    dir.write("cut.qm", whole.substr(0, whole.size() - cut));
    for (const char* command : {"--decryptFile", "--makePasswordIndependent"}) {
      EXPECT_NE(run({command, "cut.qm"}, 1).err.find(line), std::string::npos) << command << cut;
    }
    EXPECT_FALSE(exists("cut.qm.txt")) << cut;
    EXPECT_FALSE(exists("cut.qm.ind.qm")) << cut;
  }
}

TEST_F(FileCommandsTest, OnlyTheFirstCommandRuns) {
  dir.write("exam.txt", kExam);
  auto result = run({"--decryptFile", "exam.txt", "--encryptFile", "exam.txt", "--help"});
  EXPECT_EQ(result.out.rfind("Encrypting file using the default password", 0), 0u);
  EXPECT_TRUE(exists("exam.txt.qm"));
  EXPECT_FALSE(exists("exam.txt.txt"));
  std::remove(dir.file("exam.txt.qm").c_str());

  result = run({"--encryptFile", "exam.txt", "--forceArguments", "exam.txt", "--makePasswordIndependent", "x"});
  EXPECT_EQ(result.out.rfind("The arguments were forced", 0), 0u);

  result = run({"--makePasswordIndependent", "exam.txt", "--decryptFile", "exam.txt"}, 1);
  EXPECT_EQ(result.err,
            "This file isn't encrypted, it is already a decrypted file!\n"
            "Failed to make this file password-independent...\n");
}

TEST_F(FileCommandsTest, ExerciseCommandsAreDispatchedAndEndTheRun) {
  const struct {
    std::vector<std::string> args;
    std::string start;
    int status = 0;
  } cases[] = {
      {{"--createFilePermissions", "-q", "1", "--help"}, "[S]Permissions...\n\n[Q]"},
      {{"--movingFolders", "-q", "0", "--cisco"}, "\n"},
      {{"--folderChallenge", "-n", "0"}, "#!/bin/python\nquit()\n\n"},
      // File commands come first.
      {{"--createFilePermissions", "--decryptFile", "missing.qm"}, "Decryption failed: The file provided", 1},
  };
  dir.write("exam.txt", kExam);
  for (const auto& c : cases) {
    auto result = run(c.args, c.status);
    const std::string& said = c.status == 0 ? result.out : result.err;
    EXPECT_EQ(said.rfind(c.start, 0), 0u) << ::testing::PrintToString(c.args) << said.substr(0, 80);
    EXPECT_EQ(result.err.find("Reading file"), std::string::npos);
  }
}

// Each command's failure line names the file and says why, as a run does.
TEST_F(FileCommandsTest, MissingFoldersDevicesAndHugeFilesAreRefusedWithTheReason) {
  ::mkdir(dir.file("folder").c_str(), 0700);
  const std::string big = dir.write("big.qm", "");
  ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(kMaxFileBufferSize)), 0);  // sparse
  const struct {
    std::string command, failure;
  } commands[] = {
      {"--forceArguments", "Operation failed: "},
      {"--makePasswordIndependent", "Operation failed: "},
      {"--encryptFile", "Encryption failed: "},
      {"--decryptFile", "Decryption failed: "},
  };
  const struct {
    std::vector<std::string> operand;
    std::string said;
  } operands[] = {
      {{"missing.txt"}, "The file provided (missing.txt) can't be read: No such file or directory...\n"},
      {{"--examMode"}, "The file provided (--examMode) can't be read: No such file or directory...\n"},
      {{"folder"}, "The file provided (folder) can't be read: Is a directory...\n"},
      {{"/dev/null"}, "The file provided (/dev/null) can't be read: it isn't a regular file...\n"},
      {{"big.qm"}, "The file provided (big.qm) can't be read: File too large...\n"},
  };
  for (const auto& c : commands) {
    for (const auto& operand : operands) {
      std::vector<std::string> args = {c.command};
      args.insert(args.end(), operand.operand.begin(), operand.operand.end());
      auto result = run(args, 1);
      EXPECT_EQ(result.err, c.failure + operand.said) << ::testing::PrintToString(args);
    }
    // No file at all is a usage error.
    EXPECT_EQ(run({c.command}, 2).err, "option " + c.command + " needs a value\n");
  }
  EXPECT_FALSE(exists("folder.qm"));
  EXPECT_FALSE(exists("folder.txt"));
}

TEST_F(FileCommandsTest, AFailedWriteSaysSoInsteadOfSavedAs) {
  dir.write("exam.txt", kExam);
  // A folder with something in it stands where each output would go.
  for (const char* output : {"exam.txt.qm", "exam.txt.qm.txt", "exam.txt.qm.ind.qm"}) {
    ::mkdir(dir.file(output).c_str(), 0700);
    dir.write(std::string(output) + "/keep", "");
  }
  // Only a command that wrote its file says what it did: no hash, no
  // reminder, no "Encryption done" before the failure.
  for (const std::vector<std::string>& password : {std::vector<std::string>{}, {"--password", "teacher"}}) {
    auto result = run(withPassword({"--encryptFile", "exam.txt"}, password), 1);
    EXPECT_EQ(result.err, "Encryption failed: The file exam.txt.qm couldn't be written (Is a directory)...\n");
    result = run(withPassword({"--forceArguments", "exam.txt", "--examMode"}, password), 1);
    EXPECT_EQ(result.err, "Operation failed: The file exam.txt.qm couldn't be written (Is a directory)...\n");
  }

  ASSERT_TRUE(writeEncryptedFile(fixtureKeys(), dir.file("exam2.txt"), fixtureKeys().defaultPassword, kExam, true));
  ::rename(dir.file("exam2.txt.qm").c_str(), dir.file("exam.txt.qm.tmp").c_str());
  std::remove(dir.file("exam.txt.qm/keep").c_str());
  std::remove(dir.file("exam.txt.qm").c_str());
  ::rename(dir.file("exam.txt.qm.tmp").c_str(), dir.file("exam.txt.qm").c_str());
  auto result = run({"--decryptFile", "exam.txt.qm"}, 1);
  EXPECT_EQ(result.err,
            "Decrypting the file using the default password...\n"
            "Operation failed: This file doesn't seem to have any questions...\n"  // 96 bytes: no trailer
            "Decryption failed: The file exam.txt.qm.txt couldn't be written (Is a directory)...\n");
  result = run({"--makePasswordIndependent", "exam.txt.qm"}, 1);
  EXPECT_EQ(result.err,
            "Operation failed: The file exam.txt.qm.ind.qm couldn't be written (Is a directory)...\n"
            "Failed to make this file password-independent...\n");
}

TEST_F(FileCommandsTest, PasswordIndependentFilesDecipherWithoutTheirTrailer) {
  dir.write("exam.txt", kExam);
  run({"--encryptFile", "exam.txt", "--password", "teacher"});
  auto result = run({"--makePasswordIndependent", "exam.txt.qm", "--password", "teacher"});
  EXPECT_EQ(result.out,
            "The password will remain as *******, although you won't need it to start the exams...\n"
            "New password independent file saved as: exam.txt.qm.ind.qm\n");
  EXPECT_EQ(readIndependentKey(fixtureKeys(), dir.file("exam.txt.qm.ind.qm"), false), startHash(fixtureKeys(), "teacher"));

  // The default password does not open it.
  result = run({"--makePasswordIndependent", "exam.txt.qm"}, 1);
  EXPECT_EQ(result.err,
            "The file provided (exam.txt.qm) doesn't open: it needs its password (--password), or the file was made "
            "with other installation settings than " + qmtest::fixtureSettingsFile() + "...\n"
            "Failed to make this file password-independent...\n");

  result = run({"--decryptFile", "exam.txt.qm.ind.qm", "--password", "teacher"});
  EXPECT_EQ(result.err, "Decrypting the file using the password \"*******\"...\n");
  EXPECT_EQ(result.out, "Decrypted file saved as exam.txt.qm.ind.qm.txt...\n");
  EXPECT_EQ(read("exam.txt.qm.ind.qm.txt"), kExam);
}

// The end of the deciphered text loses a terminator (0xFB) and the padding
// (0x7F) before it, down to its first 15 bytes; a text that holds 0x7F, a
// control byte no text holds, is damaged.
TEST_F(FileCommandsTest, DecipheredTextLosesTrailingPaddingBytesDownToFifteen) {
  const struct {
    std::string text;
    std::optional<std::string> kept;  // nothing: refused as damaged at `at`
    size_t at = 0;
  } cases[] = {
      {"[Q]0123456789abcd\xFB\xFB", "[Q]0123456789abcd\xFB"},  // one terminator only
      {"[Q]0123456789abcde\xFB", "[Q]0123456789abcde"},
      {"[Q]0123456789ab\xFB\x7F\x7F", std::nullopt, 16},
      {"[Q]0123456789a\x7F\x7F\x7F\x7F\x7F", std::nullopt, 0},
      {"[Q]01234567\x7F", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(writeEncryptedFile(fixtureKeys(), dir.file("t"), fixtureKeys().defaultPassword, c.text, true));
    std::remove(dir.file("t.qm.txt").c_str());
    auto result = run({"--decryptFile", "t.qm"}, c.kept ? 0 : 1);
    if (!c.kept) {
      EXPECT_EQ(result.err, "Decrypting the file using the default password...\n"
                            "The file provided (t.qm) is damaged at byte " +
                                std::to_string(c.at) + " (copy it again)...\n")
          << c.text;
      EXPECT_FALSE(exists("t.qm.txt")) << c.text;
      continue;
    }
    EXPECT_NE(result.out.find("Decrypted file saved as t.qm.txt...\n"), std::string::npos);
    // A file of 144 bytes or less is too short for a trailer, and says so.
    EXPECT_NE(result.err.find("Operation failed: This file doesn't seem to have any questions...\n"),
              std::string::npos);
    EXPECT_EQ(read("t.qm.txt"), *c.kept) << c.text;
  }
}

TEST_F(FileCommandsTest, DecipheringTakesReportsButNotForbiddenOrPlainFiles) {
  const std::string report = "Loading...\n[Q][0][E]Ready!\n\nRight Answer!!!\nFinito\n";
  for (const std::string& password : {std::string(), std::string("teacher")}) {
    initGlobalState();
    ExamInUse exam = fixtureKeys();
    if (!password.empty()) exam.currentPassword = password;
    exam.reportPassword = reportPasswordFor(exam, exam.currentPassword);
    std::string path = dir.file("run" + password + ".report");
    ReportPlace place;
    ASSERT_TRUE(saveReport(exam, place, path, report, true, systemClocks()));
    const std::string twin = "run" + password + ".report.qm";
    std::vector<std::string> args = {"--decryptFile", twin};
    if (!password.empty()) args.insert(args.end(), {"--password", password});
    auto result = run(args);
    EXPECT_NE(result.out.find("Decrypted file saved as " + twin + ".txt...\n"), std::string::npos) << password;
    EXPECT_EQ(read(twin + ".txt"), report) << password;
  }

  initGlobalState();
  ASSERT_TRUE(writeEncryptedFile(fixtureKeys(), dir.file("locked"), fixtureKeys().defaultPassword,
                                 "[CONFIG]decryptable=FALSE[/CONFIG]" + kExam, true));
  auto result = run({"--decryptFile", "locked.qm"}, 1);
  EXPECT_EQ(result.err,
            "Decrypting the file using the default password...\n"
            "You are not allowed to decrypt this file...\n");

  dir.write("plain.txt", kExam);
  result = run({"--decryptFile", "plain.txt"}, 1);
  EXPECT_EQ(result.err,
            "Decrypting the file using the default password...\n"
            "This file isn't encrypted, it is already a decrypted file!\n");
  EXPECT_FALSE(exists("plain.txt.txt"));
}

TEST_F(FileCommandsTest, TheFileLoopSurvivesFoldersAndPipes) {
  ::mkdir(dir.file("folder").c_str(), 0700);
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  const struct {
    std::string name, why;
  } cases[] = {{"folder", "Is a directory"}, {"pipe", "it isn't a regular file"}};
  for (const auto& c : cases) {
    auto result = run({c.name});
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "QM: Reading file " + c.name + "...\nThe file provided (" + c.name + ") can't be read: " +
                              c.why + "...\n");
  }
}

// The block "--encryptFile" puts in front of a text that has none.
std::string encryptFileBlock(const std::string& password) {
  ConfigSection block("", "[CONFIG]", "[/CONFIG]");
  block.settings["reportPassword"] = reportPasswordFor(fixtureKeys(), password);
  block.settings["decryptable"] = "1";
  return block.toString();
}

std::string encipherWhole(std::string text, const std::string& password) {
  std::string bytes;
  EXPECT_TRUE(aesEncryptBytes(fixtureKeys(), text, password, bytes, true));
  return bytes;
}

// Two texts whose enciphered files a run once mistook, built on purpose for
// the default password: (a) the ciphertext holds "[Q]" and no 0x00 byte, so it
// was read as plain text; (b) the text holds the marker where a trailer would
// begin, so the file was taken for a password-independent one and never
// opened. Enciphered now, they open as written, with a few line breaks before
// their first question, and their password-independent copies open too.
TEST_F(FileCommandsTest, EncipheredFilesOpenWhereTheyCouldBeMistaken) {
  const std::string& password = fixtureKeys().defaultPassword;
  const std::string block = encryptFileBlock(password);
  ASSERT_EQ(encipherWhole(block, password).substr(0, block.size() / 16 * 16).find('\0'), std::string::npos)
      << "the fixture's block enciphers to a 0x00 byte: no such file can be built";

  // (a) A block whose ciphertext holds "[Q]", aligned after the block, then a question.
  const std::string alignment((16 - block.size() % 16) % 16, '\n');
  std::string plainLooking;
  for (int skip = 0; plainLooking.empty() || encipherWhole(block + plainLooking, password).find('\0') != std::string::npos;
       ++skip) {
    ASSERT_LT(skip, 50);
    plainLooking = alignment + qmtest::blockEncipheringToQuestionTag(password, skip) + "\n[Q]2+2?\n[1]4\n[0]5\n";
  }
  // (b) The marker 128 bytes before the end of the framed text.
  std::string head = "[Q]Which marker?";
  head.resize((block.size() + head.size() + 1 + 15) / 16 * 16 - block.size() - 1, ' ');
  const std::string marked =
      head + "\n" + fixtureKeys().independentMarker + "\n[1]yes\n[0]no\n[I]" + std::string(33, '.');
  ASSERT_EQ(encipherWhole(block + marked, password).size(), (block.size() + head.size() + 1) + 128);

  for (const auto& [name, text] : {std::pair{"plain-looking.txt", plainLooking}, {"marked.txt", marked}}) {
    SCOPED_TRACE(name);
    dir.write(name, text);
    const std::string file = std::string(name) + ".qm";
    EXPECT_NE(run({"--encryptFile", name}).out.find("Encrypted file saved as: " + file + ".\n"), std::string::npos);
    const std::string written = decipher(file, password);
    const std::string whole = block + text;  // the block the naive bytes were built with
    const size_t question = whole.find("[Q]");
    ASSERT_GT(written.size(), whole.size());
    const size_t added = written.size() - whole.size();
    EXPECT_EQ(written, whole.substr(0, question) + std::string(added, '\n') + whole.substr(question)) << written;

    EXPECT_NE(run({file, "--terminal"}).out.find("Quizz: 1 questions loaded!"), std::string::npos);
    run({"--decryptFile", file});
    EXPECT_EQ(read(file + ".txt"), written.substr(block.size()));
    run({"--makePasswordIndependent", file});
    EXPECT_NE(run({file + ".ind.qm", "--terminal"}).out.find("Quizz: 1 questions loaded!"), std::string::npos);
  }

  // A file of (b) made by an older program is made password-independent whole.
  dir.write("old.qm", encipherWhole(marked, password));
  run({"--makePasswordIndependent", "old.qm"});
  run({"--decryptFile", "old.qm.ind.qm"});
  EXPECT_EQ(read("old.qm.ind.qm.txt"), marked);
}

// Under the settings that ship with the program this text enciphers only on
// a second try (its first ciphertext reads back as something else). What that
// try adds must change none of its questions: an empty last "[I]" followed by
// a line break would empty the information of the question.
TEST_F(FileCommandsTest, MakingAFileAgainChangesNoneOfItsQuestions) {
  const std::string text = "[Q]What is 2+2? (452765)[1]4[0]5[I]Because 2+2 is 4.[I]";
  qmtest::RunOptions options = qmtest::StudentAtTerminal::optionsFor(dir);
  options.environment["QUIZMILL_SETTINGS"] = std::string(QM_SOURCE_DIR) + "/data/settings.conf";
  dir.write("sum.txt", text);
  EXPECT_EQ(qmtest::runQuizmill({"--encryptFile", "sum.txt"}, options).exitStatus, 0);
  EXPECT_EQ(qmtest::runQuizmill({"--makePasswordIndependent", "sum.txt.qm"}, options).exitStatus, 0);
  EXPECT_EQ(qmtest::runQuizmill({"--decryptFile", "sum.txt.qm"}, options).exitStatus, 0);
  EXPECT_GT(read("sum.txt.qm.txt").size(), text.size()) << "no second try: the case no longer holds";

  for (const char* file : {"sum.txt.qm", "sum.txt.qm.ind.qm"}) {
    SCOPED_TRACE(file);
    qmtest::StudentAtTerminal student(
        {qmtest::quizmillBinary(), file, "--terminal", "--retryOff", "--shuffleOptionsOff"}, options);
    student.press(" ", "2. 5");
    student.press("1", "Finito");
    EXPECT_NE(student.sinceLastKey().find("Info: \nBecause 2+2 is 4.\n"), std::string::npos) << student.screen();
    EXPECT_EQ(student.exitStatus(), 0);
  }
}

TEST_F(FileCommandsTest, AFileWithoutQuestionsIsNotEnciphered) {
  dir.write("notes.txt", "Just notes, no question here.\n");
  EXPECT_EQ(run({"--encryptFile", "notes.txt"}, 1).err,
            "Encryption failed: The file notes.txt holds no question ([Q]), nothing was written...\n");
  EXPECT_EQ(run({"--forceArguments", "notes.txt", "--examMode"}, 1).err,
            "Operation failed: The file notes.txt holds no question ([Q]), nothing was written...\n");
  EXPECT_FALSE(exists("notes.txt.qm"));
}

// A text of a few MB: several of the pieces in which a large file is read.
std::string bigText(const std::string& head, size_t size) {
  std::string text = head;
  const std::string question = "[Q]Qual \xC3\xA9 o comando que lista os ficheiros?\r\n[W]ls[||]ls -l\r\n[1]ls[0]cd\r\n";
  while (text.size() + question.size() <= size) text += question;
  return text;
}

// The decipher command on a table of files: what it prints, its status, and
// what stands at the output's name afterwards (an earlier file there stays
// whole, with its mode, unless the whole result validates).
TEST_F(FileCommandsTest, DecipheringATableOfFiles) {
  const std::string& P = fixtureKeys().defaultPassword;
  const std::string T = "teacher";
  const std::string dec = "Decrypting the file using the default password...\n";
  const std::string decT = "Decrypting the file using the password \"*******\"...\n";
  const std::string decWrong = "Decrypting the file using the password \"*****\"...\n";
  // Why a file does not open, on standard error.
  auto file = [](const std::string& name) { return "The file provided (" + name + ") "; };
  auto wrong = [&](const std::string& name) { return wrongPasswordLine(name); };
  auto noPassword = [&](const std::string& name) {
    return file(name) + "doesn't open: it needs its password (--password), or the file was made with other "
                        "installation settings than " + qmtest::fixtureSettingsFile() + "...\n";
  };
  auto notWhole = [&](const std::string& name) {
    return file(name) + "is cut short or was changed on the way: an encrypted file is made of whole blocks of 16 "
                        "bytes (copy it again)...\n";
  };
  auto damaged = [&](const std::string& name, size_t at) {
    return file(name) + "is damaged at byte " + std::to_string(at) + " (copy it again)...\n";
  };
  const std::string shortFile = "Operation failed: This file doesn't seem to have any questions...\n";
  const std::string notAllowed = "You are not allowed to decrypt this file...\n";
  auto saved = [](const std::string& name) { return "Decrypted file saved as " + name + ".txt...\n"; };
  auto enc = [](std::string text, const std::string& password) { return encipherWhole(std::move(text), password); };
  auto independent = [](const std::string& text, const std::string& password) {
    return encipherQuestionText(fixtureKeys(), text, password, true).value_or("");
  };
  auto crlf = [](std::string bytes) {
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 2)) bytes.insert(at, "\r");
    return bytes;
  };
  std::string utf16 = "\xFF\xFE";
  for (char c : kExam) utf16 += std::string{c, '\0'};

  const std::string big = bigText("[Q]First?[1]yes[0]no\n", 3'500'000);
  const std::string bigNoTag = std::string(3'500'000, 'x');
  // A 0x00 byte deep inside a text no shift can make: only a wrong key gives one.
  std::string lateZero = big;
  shiftBytes(lateZero);
  lateZero[2'600'000] = '\0';
  std::string lateZeroFile;
  aesEncryptBytes(fixtureKeys(), lateZero, P, lateZeroFile, false);
  // The marker where a trailer would begin, in a file enciphered whole.
  std::string head = "[Q]Which marker?";
  head.resize((head.size() + 1 + 15) / 16 * 16 - 1, ' ');
  const std::string marked = head + "\n" + fixtureKeys().independentMarker + "\n[1]yes\n[0]no\n[I]" + std::string(33, '.');
  const std::string dels = "[Q]Delete?\n" + std::string(1000, 'a') + "\xFB" + std::string(3'000'000, '\x7F');
  const std::string report = "Loading...\n[Q][0][E]Ready!\n\nRight Answer!!!\nFinito\n";

  struct Case {
    std::string name, bytes;
    std::vector<std::string> options;
    int status;
    std::string out;
    std::optional<std::string> written;  // nothing: the earlier output stays
    std::string err = "";
  };
  const std::string whole = enc(encryptFileBlock(P) + kExam, P);
  const Case cases[] = {
      {"plain.txt", kExam, {}, 1, dec + "This file isn't encrypted, it is already a decrypted file!\n", {}},
      {"default.qm", whole, {}, 0, dec + saved("default.qm"), kExam},
      {"short.qm", enc("[Q]1+1?[1]2", P), {}, 0, dec + shortFile + saved("short.qm"), "[Q]1+1?[1]2"},
      {"teacher.qm", enc(encryptFileBlock(T) + kExam, T), {"--password", T}, 0, decT + saved("teacher.qm"), kExam},
      {"wrong.qm", enc(encryptFileBlock(T) + kExam, T), {"--password", "wrong"}, 1, decWrong, {}, wrong("wrong.qm")},
      {"nopassword.qm", enc(encryptFileBlock(T) + kExam, T), {}, 1, dec, {}, noPassword("nopassword.qm")},
      {"independent.qm", independent(encryptFileBlock(T) + kExam, T), {"--password", T}, 0,
       decT + saved("independent.qm"), kExam},
      {"independent-nopassword.qm", independent(encryptFileBlock(T) + kExam, T), {}, 1, dec, {},
       noPassword("independent-nopassword.qm")},
      {"independent-default.qm", independent(encryptFileBlock(P) + kExam, P), {}, 0,
       dec + saved("independent-default.qm"), kExam},
      {"locked.qm", enc("[CONFIG]decryptable=FALSE[/CONFIG]" + kExam, P), {}, 1, dec + notAllowed, {}},
      {"truncated.qm", whole.substr(0, whole.size() - 16), {}, 1, dec, {},
       file("truncated.qm") + "is cut short: its end is missing (copy it again)...\n"},
      {"cut.qm", whole.substr(0, whole.size() - 10), {}, 1, dec, {}, notWhole("cut.qm")},
      {"longer.qm", whole + "x", {}, 1, dec, {}, notWhole("longer.qm")},
      {"joined.qm", enc(report, reportPasswordFor(fixtureKeys(), P)) + whole, {}, 1, dec, {}, damaged("joined.qm", 0)},
      {"changed.qm", whole.substr(0, 40) + "!" + whole.substr(41), {}, 1, dec, {}, damaged("changed.qm", 32)},
      {"crlf.qm", crlf(whole), {}, 1, dec, {},
       file("crlf.qm") + "had its line ends changed on the way (LF into CR LF), as a copy in text mode does: copy "
                         "it again as a binary file...\n"},
      {"notes.txt", "Notes for Monday;\nno questions\n", {}, 1, dec, {}, file("notes.txt") + "isn't an encrypted file...\n"},
      {"utf16.txt", utf16, {}, 1,
       dec + "The file provided (utf16.txt) is UTF-16 text: save it as UTF-8 and try again...\n", {}},
      {"utf16-inside.qm", enc(utf16, P), {}, 1, dec, {}, noPassword("utf16-inside.qm")},
      {"run.report.qm", enc(report, reportPasswordFor(fixtureKeys(), P)), {}, 0, dec + shortFile + saved("run.report.qm"), report},
      {"teacher.report.qm", enc(report, reportPasswordFor(fixtureKeys(), T)), {"--password", T}, 0,
       decT + shortFile + saved("teacher.report.qm"), report},
      {"empty.qm", "", {}, 1, dec, {}, file("empty.qm") + "isn't an encrypted file...\n"},
      {"boxed.qm", whole, {}, 1,
       dec + "Decryption failed: The file boxed.qm.txt couldn't be written (Is a directory)...\n", {}},
      {"unclosed.qm", enc("[CONFIG]decryptable=0\n" + kExam, P), {}, 0, dec + shortFile + saved("unclosed.qm"),
       "decryptable=0\n" + kExam},
      {"tag-in-block.qm", enc("[CONFIG]note=[Q][/CONFIG]no questions here\n", P), {}, 0,
       dec + shortFile + saved("tag-in-block.qm"), "no questions here\n"},
      {"bom.qm", enc("\xEF\xBB\xBF[CONFIG]decryptable=0[/CONFIG]" + kExam, P), {}, 0,
       dec + shortFile + saved("bom.qm"),
       "\xEF\xBB\xBF[CONFIG]decryptable=0[/CONFIG]" + kExam},
      // No start hash after the marker: no trailer, the whole text.
      {"marked.qm", enc(marked, P), {}, 0, dec + saved("marked.qm"), marked},
      {"big.qm", enc(encryptFileBlock(P) + big, P), {}, 0, dec + saved("big.qm"), big},
      {"big-independent.qm", independent(encryptFileBlock(T) + big, T), {"--password", T}, 0,
       decT + saved("big-independent.qm"), big},
      {"big-wrong.qm", enc(big, P), {"--password", "wrong"}, 1, decWrong, {}, wrong("big-wrong.qm")},
      {"big-locked.qm", enc("[CONFIG]x=1;decryptable=0;[/CONFIG]" + big, P), {}, 1, dec + notAllowed, {}},
      {"big-unclosed.qm", enc("[CONFIG]" + big, P), {}, 0, dec + saved("big-unclosed.qm"), big},
      {"late-zero.qm", lateZeroFile, {}, 1, dec, {}, damaged("late-zero.qm", 2'600'000)},
      {"late-tag.qm", enc(bigNoTag + "[Q]", P), {}, 0, dec + saved("late-tag.qm"), bigNoTag + "[Q]"},
      {"no-tag.qm", enc(bigNoTag, P), {}, 1, dec, {}, file("no-tag.qm") + "holds no question ([Q])...\n"},
      // DEL is a control byte that no text holds.
      {"dels.qm", enc(dels, P), {}, 1, dec, {}, damaged("dels.qm", 1008)},
      {"dels-short.qm", enc("[Q]0123456789ab" + std::string(1000, '\x7F'), P), {}, 1, dec, {},
       damaged("dels-short.qm", 0)},
  };
  ::mkdir(dir.file("boxed.qm.txt").c_str(), 0700);
  dir.write("boxed.qm.txt/keep", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, c.bytes);
    const std::string output = c.name + ".txt";
    if (c.name != "boxed.qm") {
      dir.write(output, "earlier");
      ::chmod(dir.file(output).c_str(), 0604);
    }
    std::vector<std::string> args = {"--decryptFile", c.name};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto result = run(args, c.status);
    // What it did on standard output, the rest on standard error.
    EXPECT_EQ(result.err + result.out, c.out + c.err);
    if (c.status == 0) {
      EXPECT_EQ(result.out, saved(c.name));
    }
    if (c.name == "boxed.qm") {
      EXPECT_EQ(read("boxed.qm.txt/keep"), "");
      continue;
    }
    const std::string got = read(output);
    const std::string expected = c.written.value_or("earlier");
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << ::testing::PrintToString(got.substr(0, 200));
    // A deciphered report is for its reader alone, as the report was; any
    // other text keeps the mode of the file it replaced.
    struct stat st {};
    EXPECT_EQ(::stat(dir.file(output).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.written && c.name.ends_with(".report.qm") ? 0600u : 0604u);
  }
  // No temporary file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// SHA-256 of any bytes, in hexadecimal.
std::string digestOf(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

// `size` bytes of question text: a question, then lines of 63 letters.
std::string filledText(size_t size) {
  std::string text = "[Q]Fill?[1]yes[0]no\n";
  while (text.size() < size) text += std::string(63, static_cast<char>('a' + text.size() % 26)) + "\n";
  text.resize(size);
  return text;
}

// A file for an enciphering command to run on, and the digests of what it
// has always done with it.
struct EncipheringCase {
  std::string name, bytes;
  std::vector<std::string> options;  // after the command and the file name
  std::string command = "--encryptFile";
  std::string settings = "";  // another settings file
  std::string err = "";       // why a file does not open
};

// Runs every case in `dir` and compares its status, what it printed and the
// bytes it wrote (the first 16 hexadecimal digits of their digests) with
// `expected`, which was taken from the program before it enciphered a piece
// at a time.
void expectKnownDigests(const qmtest::TempDir& dir, const std::vector<EncipheringCase>& cases,
                        const std::map<std::string, std::string>& expected) {
  for (const EncipheringCase& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, c.bytes);
    std::vector<std::string> args = {c.command, c.name};
    args.insert(args.end(), c.options.begin(), c.options.end());
    qmtest::RunOptions options;
    options.workingDirectory = dir.path();
    if (!c.settings.empty()) options.environment["QUIZMILL_SETTINGS"] = c.settings;
    const qmtest::RunResult result = qmtest::runQuizmill(args, options);
    // What a command did goes to standard output, a failure to standard
    // error: the texts are those it always printed, but for the line that
    // says why a file does not open.
    EXPECT_EQ(result.exitStatus == 0 ? result.err : result.out, "");
    std::string said = result.out + result.err;
    if (const size_t at = c.err.empty() ? std::string::npos : said.find(c.err); at != std::string::npos)
      said.erase(at, c.err.size());
    else
      EXPECT_EQ(c.err, "") << said;
    const std::string output = dir.file(c.name + (c.command == "--makePasswordIndependent" ? ".ind.qm" : ".qm"));
    const std::string written = fileExists(output) ? digestOf(readFileToString(output)).substr(0, 16) : "none";
    const std::string got =
        std::to_string(result.exitStatus) + ":" + digestOf(said).substr(0, 16) + ":" + written;
    auto it = expected.find(c.name);
    EXPECT_EQ(got, it == expected.end() ? "" : it->second)
        << "      {\"" << c.name << "\", \"" << got << "\"},\n" << said.substr(0, 300);
  }
}

constexpr size_t kMiB = size_t{1} << 20, kPiece = size_t{1} << 18;

// --encryptFile and --forceArguments on a table of files, against the
// digests: texts with and without a [CONFIG] block, forced options, files
// that may not be deciphered, another password, texts whose ciphertext must
// be made again, files that are refused, and blocks, tags and characters cut
// in two by the 256 KiB pieces in which large files are read.
TEST_F(FileCommandsTest, EncipheringWritesTheBytesItAlwaysWrote) {
  const std::string& P = fixtureKeys().defaultPassword;
  const std::string T = "teacher";
  const size_t block = encryptFileBlock(P).size();

  // (a) a ciphertext that holds "[Q]" and no 0x00 byte, (b) the marker where
  // a trailer would begin: both must be enciphered again.
  const std::string alignment((16 - block % 16) % 16, '\n');
  std::string plainLooking;
  for (int skip = 0;
       plainLooking.empty() || encipherWhole(encryptFileBlock(P) + plainLooking, P).find('\0') != std::string::npos;
       ++skip) {
    ASSERT_LT(skip, 50);
    plainLooking = alignment + qmtest::blockEncipheringToQuestionTag(P, skip) + "\n[Q]2+2?\n[1]4\n[0]5\n";
  }
  std::string head = "[Q]Which marker?";
  head.resize((block + head.size() + 1 + 15) / 16 * 16 - block - 1, ' ');
  const std::string marked = head + "\n" + fixtureKeys().independentMarker + "\n[1]yes\n[0]no\n[I]" + std::string(33, '.');

  // A three-byte character across the end of the first piece of the file,
  // whole and cut short.
  const std::string euroAcross = filledText(kPiece - 2) + "\xE2\x82\xAC\n[Q]After?[1]y\n";
  const std::string cutAcross = filledText(kPiece - 1) + "\xE2\x82" + "a\n[Q]After?[1]y\n";

  const std::string withBlock = "[CONFIG]examMode=1;reportPassword=mine;webAuthUrl=http://a/b[/CONFIG]\n" + kExam;
  std::vector<EncipheringCase> cases = {
      {"plain.txt", kExam, {}},
      {"block.txt", withBlock, {}},
      {"unclosed.txt", "[CONFIG]examMode=1\n" + kExam, {}},
      {"bom.txt", "\xEF\xBB\xBF[CONFIG]retryOff=1[/CONFIG]" + kExam, {}},
      {"tag-in-block.txt", "[CONFIG]webAuthUrl=http://h/[Q][/CONFIG]\n" + kExam, {}},
      {"crlf.txt", bigText("", 3000), {}},
      {"teacher.txt", kExam, {"--password", T, "--showFullHash"}},
      {"locked.txt", kExam, {"--notDecryptable"}},
      {"forced.txt", kExam, {"--examMode", "--retryOff", "0", "--startAt", "007", "--webAuthUrl", "http://h/l.php"},
       "--forceArguments"},
      {"forced-block.txt", withBlock, {"--password", T, "--notDecryptable", "0", "--examMode", "false"},
       "--forceArguments"},
      {"forced-locked.txt", kExam, {"--notDecryptable"}, "--forceArguments"},
      {"plain-looking.txt", plainLooking, {}},
      {"marked.txt", marked, {}},
      {"sum.txt", "[Q]What is 2+2? (452765)[1]4[0]5[I]Because 2+2 is 4.[I]", {}, "--encryptFile",
       std::string(QM_SOURCE_DIR) + "/data/settings.conf"},
      {"euro-across.txt", euroAcross, {}},
      {"bom-euro-across.txt", "\xEF\xBB\xBF" + euroAcross.substr(0, kPiece - 5) + "\xE2\x82\xAC\n[Q]After?[1]y\n", {}},
      {"cut-across.txt", cutAcross, {}},
      {"latin1.txt", kExam + "[Q]Caf\xE9?[1]yes\n", {}},
      {"utf16.txt", std::string("\xFF\xFE[\0Q\0]\0", 8), {}},
      {"no-question.txt", filledText(kPiece + 1000).substr(20), {}},
      {"big.txt", bigText("[CONFIG]shuffleQuestionsOff=1[/CONFIG]", 1'200'000), {}},
      {"big-forced.txt", bigText("", 1'200'000), {"--examMode", "--password", T}, "--forceArguments"},
      {"long-block.txt", "[CONFIG]note=" + std::string(kPiece - 4 - 13, 'n') + "[/CONFIG]" + kExam, {}},
      {"big-unclosed.txt", "[CONFIG]" + bigText("", 600'000), {}},
      {"tag-across.txt", std::string(kPiece - block - 1, 'x') + "[Q]After?[1]y\n", {}},
  };
  expectKnownDigests(dir, cases, {
      {"plain.txt", "0:4bb138a887aa4d55:daea1123c6ca54b6"},
      {"block.txt", "0:3afa18835462b59f:3603370fe50c8b93"},
      {"unclosed.txt", "0:fc7e11ec2143fa46:2fdb3668564d7bcb"},
      {"bom.txt", "0:e138e59262ef2d64:aa6ca40dc9f739dd"},
      {"tag-in-block.txt", "0:3f80ccb9983e0521:cb1a7cc58de34138"},
      {"crlf.txt", "0:7022d781e23ebd6d:ddcc1acb76a0906d"},
      {"teacher.txt", "0:21fedfe23499a05c:9be2f50907d18941"},
      {"locked.txt", "0:0cc4f4815e893725:6dfaeb1fb9967501"},
      {"forced.txt", "0:26c4f4dc1cf0f068:5af2971cd7db497b"},
      {"forced-block.txt", "0:9d18714c4dc38fdd:b89e33bd994b16d3"},
      {"forced-locked.txt", "0:466d225f869f3071:ac369bf8a02e4132"},
      {"plain-looking.txt", "0:0d4621c463646a8c:0d8944cf171cb834"},
      {"marked.txt", "0:d6316e6b4e2456cf:8b8d9a271acd3a9f"},
      {"sum.txt", "0:4886b7a8e274c5df:9e5237c7804794c8"},
      {"euro-across.txt", "0:4ff72ee4240fab87:67a7a2dfc1f1e72c"},
      {"bom-euro-across.txt", "0:5022cc5f669a5af1:177893d1718dc5d1"},
      {"cut-across.txt", "1:a330b2cb7aa0bb71:none"},
      {"no-question.txt", "1:b76a8320eb6f5d80:none"},
      {"big.txt", "0:2c7205cc222ebeef:0a2f03da0c7ce998"},
      {"big-forced.txt", "0:d56825e16fcb8d6c:5f27bd0de86a325a"},
      {"latin1.txt", "1:b78af16b07239aa1:none"},
      {"utf16.txt", "1:32f1f78f3a8685e8:none"},
      {"long-block.txt", "0:951e0315e3bb0fd0:116ca1b9a481206d"},
      {"big-unclosed.txt", "0:6db16fe343448112:075eb801f54b8a95"},
      {"tag-across.txt", "0:3500c1419fa99181:01775cb83e633b9c"},
  });
}

// The same around the cipher's 16-byte blocks and the 256 KiB pieces in which
// large files are read, the block in front of the text.
TEST_F(FileCommandsTest, EncipheringFilesOfEverySizeWritesTheBytesItAlwaysWrote) {
  const size_t block = encryptFileBlock(fixtureKeys().defaultPassword).size();
  std::vector<EncipheringCase> cases;
  for (size_t total = block + 13; total <= block + 18; ++total)
    cases.push_back({"blocks-" + std::to_string(total) + ".txt", filledText(total - block), {}});
  for (const size_t total : {kPiece - 18, kPiece - 17, kPiece - 2, kPiece - 1, kPiece})
    cases.push_back({"pieces-" + std::to_string(total) + ".txt", filledText(total - block), {}});
  expectKnownDigests(dir, cases, {
      {"pieces-262126.txt", "0:266c756ce7828fe7:2e462459179b2f37"},
      {"pieces-262127.txt", "0:a358d0c6fce22130:06c74ce2dcf74b10"},
      {"pieces-262142.txt", "0:bc4ea0f109ef30ff:c8ebe595cee9420c"},
      {"pieces-262143.txt", "0:1382a25ed5db5833:1d34e5cd1ac84243"},
      {"pieces-262144.txt", "0:d4d8b1929abad721:41775e5f3f108f15"},
      {"blocks-124.txt", "0:35b3808bd7bb2bc9:68139c87acbf1310"},
      {"blocks-125.txt", "0:58eeba73f390f9f0:9d2eb2f00456c922"},
      {"blocks-126.txt", "0:5ac7a6234e1494fc:6f64e0f25811fec6"},
      {"blocks-127.txt", "0:9f033f4074926368:97dc1cdff78473ee"},
      {"blocks-128.txt", "0:811597b5cdebbdae:878830fa4adc70da"},
      {"blocks-129.txt", "0:3f69b4396405245f:1a18a2d299eae38b"},
  });
}

// --makePasswordIndependent on a table of enciphered files, against the
// digests: other passwords and report passwords, texts that grow by line
// breaks or end in bytes that look like framing, a byte-order mark, a file
// that has a trailer already, one of an older program that holds the marker
// where a trailer would begin, a line that is not UTF-8, and sizes around the
// 1 MiB pieces in which files are deciphered.
TEST_F(FileCommandsTest, MakingFilesPasswordIndependentWritesTheBytesItAlwaysWrote) {
  const std::string& P = fixtureKeys().defaultPassword;
  const std::string T = "teacher";
  std::string wholeMarked = "[Q]Which marker?";
  wholeMarked.resize(31, ' ');
  wholeMarked += "\n" + fixtureKeys().independentMarker + "\n[1]yes\n[0]no\n[I]" + std::string(33, '.');
  const std::string command = "--makePasswordIndependent";
  std::vector<EncipheringCase> cases = {
      {"exam.qm", encipherWhole(encryptFileBlock(P) + kExam, P), {}, command},
      {"teacher.qm", encipherWhole(encryptFileBlock(T) + kExam, T), {"--password", T}, command},
      {"short.qm", encipherWhole("[Q]Q?[1]a", P), {}, command},
      // DEL is a control byte no text holds: damaged.
      {"dels.qm", encipherWhole("[Q]Q?[1]a" + std::string(200, '\x7F'), P), {}, command, "",
       "The file provided (dels.qm) is damaged at byte 0 (copy it again)...\n"},
      {"bom.qm", encipherWhole("\xEF\xBB\xBF[Q]Q?[1]a" + std::string(200, 'b'), P), {}, command},
      {"report.qm", encipherWhole("Loading...\n[Q][0][E]Ready!\n" + std::string(200, 'r'), reportPasswordFor(fixtureKeys(), T)),
       {"--password", T}, command},
      {"again.qm", encipherQuestionText(fixtureKeys(), kExam + std::string(300, 'x'), T, true).value_or(""), {"--password", T},
       command},
      {"old-marked.qm", encipherWhole(wholeMarked, P), {}, command},
      {"latin1.qm", encipherWhole(kExam + "[Q]Caf\xE9?[1]yes\n", P), {}, command},
      {"big.qm", encipherWhole(bigText("[Q]First?[1]yes[0]no\n", 2'500'000), P), {}, command},
      {"tag-across.qm", encipherWhole(std::string(kPiece - 1, 'x') + "[Q]After?[1]y\n", P), {}, command},
  };
  for (const size_t total : {kMiB - 17, kMiB - 2, kMiB - 1, kMiB})
    cases.push_back({"pieces-" + std::to_string(total) + ".qm", encipherWhole(filledText(total), P), {}, command});

  expectKnownDigests(dir, cases, {
      {"big.qm", "0:b4d81eaa86fdf06c:6af031c707963487"},
      {"exam.qm", "0:51f3a9a1dac66203:b2dffc8533a82219"},
      {"teacher.qm", "0:d4a33023655dc77b:eaae45f9d4f23989"},
      {"short.qm", "0:a7816f87596c5c83:f3f18087a79dadf9"},
      {"dels.qm", "1:dce5156ffb895a2a:none"},
      {"bom.qm", "0:a6174280c27c6267:60b7a30d13e431c3"},
      {"report.qm", "0:299052911735e9f8:e35a35df0351d01a"},
      // A password-independent copy is one already: refused, nothing written.
      {"again.qm", "1:caf0427d04c7c90c:none"},
      {"old-marked.qm", "0:726bd1b1332890c0:490fa7d88acd5337"},
      {"latin1.qm", "1:32d7aabc97bf00d3:none"},
      {"tag-across.qm", "0:fb2df0ada0a2a496:063fa72a850f45f1"},
      {"pieces-1048559.qm", "0:04baeb29ba436f77:cf576fa33ca3e7ac"},
      {"pieces-1048574.qm", "0:1efd5c2a6cb97875:133e1cd7a1c708dc"},
      {"pieces-1048575.qm", "0:da4aa078fab8e832:d3c5de3c62a8cf2d"},
      {"pieces-1048576.qm", "0:d67fa48323876800:0a7b8050ba6cdd28"},
  });
}

}  // namespace
}  // namespace qm
