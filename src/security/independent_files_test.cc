#include "security/independent_files.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

class IndependentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    questionFileLoaded() = false;
  }
  // Enciphers `text` under `password` as "<name>.qm" and returns that path.
  std::string enciphered(const std::string& name, const std::string& text, const std::string& password) {
    EXPECT_TRUE(writeEncryptedFile(dir.file(name), password, text, true));
    return dir.file(name) + ".qm";
  }
  bool makeIndependent(const std::string& input, const std::string& output, std::string& printed) {
    ::testing::internal::CaptureStdout();
    const bool made = makePasswordIndependent(input, output);
    printed = ::testing::internal::GetCapturedStdout();
    return made;
  }
  qmtest::TempDir dir;
};

TEST_F(IndependentFilesTest, TrailerCarriesTheStartHashAndOpensWithoutThePassword) {
  const std::string question = "[Q]Which port does HTTP use?[1]80[0]21";
  examFiles().currentPassword = "teacher";
  const std::string input = enciphered("exam.txt", question, "teacher");
  const std::string output = input + ".ind.qm";
  std::string printed;
  ASSERT_TRUE(makeIndependent(input, output, printed));
  EXPECT_EQ(printed,
            "The password will remain as *******, although you won't need it to start the exams...\n"
            "New password independent file saved as: " + output + "\n");

  const std::string in = readFileToString(input), out = readFileToString(output);
  ASSERT_EQ(out.size(), in.size() + 128);
  EXPECT_EQ(out.substr(0, in.size()), in);  // enciphered text unchanged
  // The two records, enciphered under the default password.
  std::string marker, hash;
  ASSERT_TRUE(aesDecryptBytes(out.substr(in.size(), 80), examFiles().defaultPassword, marker, true, true));
  ASSERT_TRUE(aesDecryptBytes(out.substr(in.size() + 80), examFiles().defaultPassword, hash, true, true));
  EXPECT_EQ(marker, examFiles().independentMarker);
  EXPECT_EQ(hash, startHash("teacher"));

  EXPECT_EQ(readIndependentKey(output, true), startHash("teacher"));
  EXPECT_EQ(readIndependentKey(input, true), "");  // no trailer: quietly empty

  // The start hash opens it as a direct key; the trailer stays to be cut.
  examFiles().currentPassword = startHash("teacher");
  examFiles().currentFile = output;
  std::string text;
  ASSERT_TRUE(loadQuestionFileContent(text));
  EXPECT_EQ(text.substr(0, question.size()), question);
  EXPECT_EQ(static_cast<unsigned char>(text[question.size()]), 0xFB);  // the unshifted terminator
  EXPECT_FALSE(questionFileLoaded());
}

TEST_F(IndependentFilesTest, ShortFilesAreNeverIndependent) {
  const std::string trailerFile = readFileToString(enciphered("x.txt", "[Q]A", examFiles().defaultPassword));
  std::string printed;
  ASSERT_TRUE(makeIndependent(dir.file("x.txt.qm"), dir.file("x.ind"), printed));
  const std::string trailer = readFileToString(dir.file("x.ind")).substr(16);
  ASSERT_EQ(trailer.size(), 128u);

  const struct {
    size_t before;
    std::string key, message;
  } cases[] = {
      {16, "", "Operation failed: This file doesn't seem to have any questions...\n"},  // 144 bytes
      {17, startHash(examFiles().defaultPassword), ""},                                  // 145 bytes
      {0, "", "Operation failed: This file doesn't seem to have any questions...\n"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.write("sized", std::string(c.before, 'q') + trailer);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(readIndependentKey(path, true), c.key) << c.before;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.message) << c.before;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(readIndependentKey(path, false), c.key) << c.before;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.before;
  }
}

TEST_F(IndependentFilesTest, MissingFoldersAndPlainFilesGiveNoKey) {
  const struct {
    std::string name, message;
  } cases[] = {
      {"", "Operation failed: Invalid file name or file doesn't exist...\n"},
      {dir.file("missing"), "Operation failed: Invalid file name or file doesn't exist...\n"},
      {dir.path(), "Operation failed: This file doesn't seem to have any questions...\n"},
      {"/dev/null", "Operation failed: This file doesn't seem to have any questions...\n"},
      {dir.write("plain.txt", "[Q]" + std::string(300, 'a')), ""},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(readIndependentKey(c.name, true), "") << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.message) << c.name;
  }
}

TEST_F(IndependentFilesTest, TheHashIsThatOfThePasswordThatOpenedTheFile) {
  // A file enciphered under the report password of the password in use.
  examFiles().currentPassword = "teacher";
  const std::string input = enciphered("report", "[Q]Report text of a whole run", reportPasswordFor("teacher"));
  std::string printed;
  ASSERT_TRUE(makeIndependent(input, input + ".ind.qm", printed));
  EXPECT_EQ(readIndependentKey(input + ".ind.qm", false), startHash(reportPasswordFor("teacher")));

  examFiles().currentPassword = readIndependentKey(input + ".ind.qm", false);
  examFiles().currentFile = input + ".ind.qm";
  std::string text;
  ASSERT_TRUE(loadQuestionFileContent(text));
  EXPECT_EQ(text.substr(0, 29), "[Q]Report text of a whole run");
}

TEST_F(IndependentFilesTest, AnIndependentFileGetsItsTrailerReplacedNotNested) {
  examFiles().currentPassword = "teacher";
  const std::string input = enciphered("exam.txt", "[Q]Question[1]Right answer", "teacher");
  std::string printed;
  ASSERT_TRUE(makeIndependent(input, dir.file("once"), printed));
  ASSERT_EQ(readIndependentKey(dir.file("once"), false), startHash("teacher"));
  ASSERT_TRUE(makeIndependent(dir.file("once"), dir.file("twice"), printed));
  EXPECT_EQ(readFileToString(dir.file("twice")), readFileToString(dir.file("once")));
}

TEST_F(IndependentFilesTest, FailuresWriteNothing) {
  examFiles().currentPassword = "teacher";
  const std::string input = enciphered("exam.txt", "[Q]Question", "other");
  std::string printed;
  EXPECT_FALSE(makeIndependent(input, dir.file("out"), printed));
  EXPECT_EQ(printed, "The file provided isn't a valid file, or the password is wrong...\n");
  EXPECT_FALSE(fileExists(dir.file("out")));

  EXPECT_FALSE(makeIndependent(dir.write("plain.txt", "[Q]Plain"), dir.file("out"), printed));
  EXPECT_EQ(printed, "This file isn't encrypted, it is already a decrypted file!\n");
  EXPECT_FALSE(fileExists(dir.file("out")));

  const std::string good = enciphered("good.txt", "[Q]Question", "teacher");
  const std::string unwritable = good + "/inside";  // under a file
  EXPECT_FALSE(makeIndependent(good, unwritable, printed));
  EXPECT_EQ(printed,
            "The password will remain as *******, although you won't need it to start the exams...\n"
            "Operation failed: The file " + unwritable + " couldn't be written...\n");
}

}  // namespace
}  // namespace qm
