#include "security/independent_files.h"
#include "security/independent_trailer.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "security/cipher.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "security/question_text_encipher.h"
#include "support/fixture_keys.h"
#include "support/mistaken_ciphertext.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

class IndependentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { initGlobalState(); }
  // Enciphers `text` under `password` as "<name>.qm" and returns that path.
  std::string enciphered(const std::string& name, const std::string& text, const std::string& password) {
    EXPECT_TRUE(writeEncryptedFile(keys, dir.file(name), password, text, true));
    return dir.file(name) + ".qm";
  }
  // What it said of a failure (on standard error) or of what it made (on
  // standard output) goes to `printed`.
  bool makeIndependent(const std::string& input, const std::string& output, std::string& printed) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const bool made = makePasswordIndependent(keys, input, output);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(made ? err : out, "");
    printed = err + out;
    return made;
  }
  ExamInUse keys = qmtest::fixtureKeys();
  qmtest::TempDir dir;
};

TEST_F(IndependentFilesTest, TrailerCarriesTheStartHashAndOpensWithoutThePassword) {
  const std::string question = "[Q]Which port does HTTP use?[1]80[0]21";
  keys.currentPassword = "teacher";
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
  ASSERT_TRUE(aesDecryptBytes(keys, out.substr(in.size(), 80), keys.defaultPassword, marker, true, true));
  ASSERT_TRUE(aesDecryptBytes(keys, out.substr(in.size() + 80), keys.defaultPassword, hash, true, true));
  EXPECT_EQ(marker, keys.independentMarker);
  EXPECT_EQ(hash, startHash(keys, "teacher"));

  EXPECT_EQ(readIndependentKey(keys, output, true), startHash(keys, "teacher"));
  EXPECT_EQ(readIndependentKey(keys, input, true), "");  // no trailer: quietly empty

  // The start hash opens it as a direct key; the trailer stays to be cut.
  keys.currentPassword = startHash(keys, "teacher");
  keys.currentFile = output;
  std::string text;
  const std::optional<QuestionTextSource> source = loadQuestionFileContent(keys, text);
  ASSERT_TRUE(source);
  EXPECT_EQ(text.substr(0, question.size()), question);
  EXPECT_EQ(static_cast<unsigned char>(text[question.size()]), 0xFB);  // the unshifted terminator
  EXPECT_FALSE(openedByItsPassword(*source));
}

TEST_F(IndependentFilesTest, ShortFilesAreNeverIndependent) {
  const std::string trailerFile = readFileToString(enciphered("x.txt", "[Q]A", keys.defaultPassword));
  std::string printed;
  ASSERT_TRUE(makeIndependent(dir.file("x.txt.qm"), dir.file("x.ind"), printed));
  // (Such a short file gets line breaks to grow past 144 bytes: its trailer is the last 128 bytes.)
  const std::string made = readFileToString(dir.file("x.ind"));
  ASSERT_GT(made.size(), 144u);
  const std::string trailer = made.substr(made.size() - 128);

  const struct {
    size_t before;
    std::string key, message;
  } cases[] = {
      {16, "", "Operation failed: This file doesn't seem to have any questions...\n"},  // 144 bytes
      {17, startHash(keys, keys.defaultPassword), ""},                                  // 145 bytes
      {0, "", "Operation failed: This file doesn't seem to have any questions...\n"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.write("sized", std::string(c.before, 'q') + trailer);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(readIndependentKey(keys, path, true), c.key) << c.before;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.before;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(readIndependentKey(keys, path, false), c.key) << c.before;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.before;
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
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(readIndependentKey(keys, c.name, true), "") << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.name;
  }
}

TEST_F(IndependentFilesTest, TheHashIsThatOfThePasswordThatOpenedTheFile) {
  // A file enciphered under the report password of the password in use.
  keys.currentPassword = "teacher";
  const std::string input = enciphered("report", "[Q]Report text of a whole run", reportPasswordFor(keys, "teacher"));
  std::string printed;
  ASSERT_TRUE(makeIndependent(input, input + ".ind.qm", printed));
  EXPECT_EQ(readIndependentKey(keys, input + ".ind.qm", false), startHash(keys, reportPasswordFor(keys, "teacher")));

  keys.currentPassword = readIndependentKey(keys, input + ".ind.qm", false);
  keys.currentFile = input + ".ind.qm";
  std::string text;
  ASSERT_TRUE(loadQuestionFileContent(keys, text));
  EXPECT_EQ(text.substr(0, 29), "[Q]Report text of a whole run");
}

TEST_F(IndependentFilesTest, AnIndependentFileGetsItsTrailerReplacedNotNested) {
  keys.currentPassword = "teacher";
  const std::string input = enciphered("exam.txt", "[Q]Question[1]Right answer", "teacher");
  std::string printed;
  ASSERT_TRUE(makeIndependent(input, dir.file("once"), printed));
  ASSERT_EQ(readIndependentKey(keys, dir.file("once"), false), startHash(keys, "teacher"));
  ASSERT_TRUE(makeIndependent(dir.file("once"), dir.file("twice"), printed));
  EXPECT_EQ(readFileToString(dir.file("twice")), readFileToString(dir.file("once")));
}

// A copy this program made is one, and the trailer a run takes its start hash
// from is what tells it; a file enciphered whole whose text holds the marker
// where a trailer would begin is none, nor is a copy made under other
// settings (it opens nowhere here), its plain text, or a missing file.
TEST_F(IndependentFilesTest, OnlyACopyWithATrailerThatOpensHereIsPasswordIndependent) {
  keys.currentPassword = "teacher";
  const std::string input = enciphered("exam.txt", "[Q]Question[1]Right answer", "teacher");
  std::string printed;
  ASSERT_TRUE(makeIndependent(input, dir.file("copy"), printed));
  EXPECT_TRUE(isPasswordIndependentFile(keys, dir.file("copy")));
  EXPECT_FALSE(isPasswordIndependentFile(keys, input));

  std::string marked = "[Q]Which marker?";
  marked.resize(31, ' ');
  marked += "\n" + keys.independentMarker + "\n[1]yes\n[0]no\n[I]" + std::string(33, '.');
  const std::string whole = enciphered("marked", marked, keys.defaultPassword);
  const std::string wholeBytes = readFileToString(whole);
  ASSERT_TRUE(markerOpensIn(keys, std::string_view(wholeBytes).substr(wholeBytes.size() - 128)));  // it looks like one
  EXPECT_FALSE(isPasswordIndependentFile(keys, whole));

  const std::string copy = readFileToString(dir.file("copy"));
  keys.independentMarker = std::string(64, 'e');
  EXPECT_FALSE(isPasswordIndependentFile(keys, dir.write("other settings", copy)));
  EXPECT_FALSE(isPasswordIndependentFile(keys, dir.write("plain.txt", "[Q]" + std::string(300, 'a'))));
  EXPECT_FALSE(isPasswordIndependentFile(keys, dir.file("missing")));
}

TEST_F(IndependentFilesTest, FailuresWriteNothing) {
  keys.currentPassword = "teacher";
  const std::string input = enciphered("exam.txt", "[Q]Question", "other");
  std::string printed;
  EXPECT_FALSE(makeIndependent(input, dir.file("out"), printed));
  EXPECT_EQ(printed, "The file provided (" + input + ") doesn't open: the password is wrong, or the file was made "
                     "with other installation settings than " + keys.settingsFile + "...\n");
  EXPECT_FALSE(fileExists(dir.file("out")));

  EXPECT_FALSE(makeIndependent(dir.write("plain.txt", "[Q]Plain"), dir.file("out"), printed));
  EXPECT_EQ(printed, "This file isn't encrypted, it is already a decrypted file!\n");
  EXPECT_FALSE(fileExists(dir.file("out")));

  const std::string good = enciphered("good.txt", "[Q]Question", "teacher");
  const std::string unwritable = good + "/inside";  // under a file
  EXPECT_FALSE(makeIndependent(good, unwritable, printed));
  EXPECT_EQ(printed, "Operation failed: The file " + unwritable + " couldn't be written (Not a directory)...\n");
}

// `text` as enciphering makes it again: `added` line breaks before its first
// "[Q]", where they change none of its questions.
std::string madeAgain(const std::string& text, size_t added) {
  const size_t question = text.find("[Q]");
  return text.substr(0, question) + std::string(added, '\n') + text.substr(question);
}

// What encipherQuestionText gives is read back by a run as the text, through
// the byte shift and without a byte-order mark; a password-independent file
// whose text ends in a byte that looks like framing gets one line break so it
// stays, and one too short to be taken for password-independent grows by line
// breaks before its first question. A text that a run would take for damage
// (a DEL, or 0xFF, which comes back as 0x00) is never written.
TEST_F(IndependentFilesTest, EncipheredTextsReadBackAsWritten) {
  using namespace std::string_literals;
  const std::optional<std::string> none;
  const struct {
    std::string text;
    std::optional<std::string> plain, independent;  // what a run reads back
  } cases[] = {
      {"[Q]Which one?[1]a", "[Q]Which one?[1]a", "[Q]Which one?[1]a"},
      {"[Q]Which one?[1]a\x7F", none, none},
      {"[Q]Which one?[1]a\xFB", "[Q]Which one?[1]a\xFB", "[Q]Which one?[1]a\xFB\n"},
      {"[Q]Which one?\xFF[1]a", none, none},
      {"\xEF\xBB\xBF[Q]Which one?[1]a", "[Q]Which one?[1]a", "[Q]Which one?[1]a"},
      // An independent file of 144 bytes or less is never taken for one: it
      // grows by line breaks to 160.
      {"[Q]Q?[1]a", "[Q]Q?[1]a", "\n\n\n\n\n\n[Q]Q?[1]a"},
      // At the end they would become the text of the last "[I]" and empty the
      // information.
      {"[Q]Q?[I]Y[I]", "[Q]Q?[I]Y[I]", "\n\n\n[Q]Q?[I]Y[I]"},
      {"[Q]" + std::string(300, 'x'), "[Q]" + std::string(300, 'x'), "[Q]" + std::string(300, 'x')},
      {"no question here", none, none},
      {"", "", none},  // an empty text opens under the derived key alone
  };
  for (const std::string& password : {keys.defaultPassword, std::string("teacher")}) {
    for (const auto& c : cases) {
      for (const bool independent : {false, true}) {
        const std::string label = ::testing::PrintToString(c.text) + (independent ? " independent " : " ") + password;
        const std::optional<std::string> bytes = encipherQuestionText(keys, c.text, password, independent);
        const std::optional<std::string>& expected = independent ? c.independent : c.plain;
        ASSERT_EQ(bytes.has_value(), expected.has_value()) << label;
        if (!bytes) continue;
        EXPECT_EQ(questionTextOfRun(keys, *bytes, independent ? keys.defaultPassword : password), expected) << label;
        EXPECT_EQ(readIndependentKey(keys, dir.write("f", *bytes), false), independent ? startHash(keys, password) : "")
            << label;
      }
    }
  }
}

// The fuzzer's case: a ciphertext without a 0x00 byte that holds "[Q]" is
// read as plain text. It is built from a first block whose ciphertext holds
// the tag and a question after it; line breaks before the question change
// every block after the first, until one holds a 0x00 byte.
TEST_F(IndependentFilesTest, CiphertextThatLooksLikePlainTextIsMadeAgain) {
  const std::string question = "[Q]2+2?\n[1]4\n[0]5\n";
  for (const bool independent : {false, true}) {
    SCOPED_TRACE(independent ? "independent" : "plain");
    // The trailer must hold no 0x00 byte either: a password whose trailer holds none.
    std::string password = keys.defaultPassword, trailer;
    for (int n = 0; independent; ++n) {
      const std::optional<std::string> made = encipherQuestionText(keys, "[Q]", password, true);
      ASSERT_TRUE(made);
      trailer = made->substr(made->size() - kIndependentTrailerSize);
      if (trailer.find('\0') == std::string::npos) break;
      password = "teacher" + std::to_string(n);
    }
    std::string text, naive;
    for (int skip = 0; naive.find('\0') != std::string::npos || naive.empty(); ++skip) {
      text = qmtest::blockEncipheringToQuestionTag(password, skip) + question;
      std::string data = text;
      naive.clear();
      ASSERT_TRUE(aesEncryptBytes(keys, data, password, naive, true));
      naive += trailer;
    }
    const std::string given = independent ? keys.defaultPassword : password;
    ASSERT_NE(naive.find("[Q]"), std::string::npos);
    // Taken for plain text: the ciphertext itself is read (less a trailer).
    const std::optional<std::string> mistaken = questionTextOfRun(keys, naive, given);
    ASSERT_TRUE(mistaken);
    ASSERT_EQ(mistaken->substr(0, 16), naive.substr(0, 16));

    const std::optional<std::string> bytes = encipherQuestionText(keys, text, password, independent);
    ASSERT_TRUE(bytes);
    const std::optional<std::string> read = questionTextOfRun(keys, *bytes, given);
    ASSERT_TRUE(read);
    ASSERT_GT(read->size(), text.size());
    EXPECT_LE(read->size() - text.size(), kMaxAddedLineBreaks);
    EXPECT_EQ(*read, madeAgain(text, read->size() - text.size()));
  }
}

// A text under the default password that holds the marker where a trailer
// would begin, and a start hash where a trailer carries it, is taken for a
// password-independent file and never opens; --makePasswordIndependent once
// took that for an old trailer and cut it. Without the start hash a run reads
// no trailer there, but the text is made again all the same, for older
// programs, which took any marker there for a trailer.
TEST_F(IndependentFilesTest, TextThatHoldsTheMarkerWhereATrailerWouldBeginIsMadeAgain) {
  const std::string& password = keys.defaultPassword;
  // 32 bytes, the marker at 32 (= 160 - 128), 16 bytes, 32 hexadecimal digits
  // at 112 (= 160 - 48), then 4 bytes: 148 framed to 160.
  const std::string head = "[Q]Which marker?" + std::string(15, ' ') + "\n" + keys.independentMarker;
  const std::string text = head + "\n[1]yes\n[0]no[I]" + "0123456789abcdef0123456789abcdef....";
  std::string data = text, naive;
  ASSERT_TRUE(aesEncryptBytes(keys, data, password, naive, true));
  ASSERT_EQ(naive.size(), 160u);
  ASSERT_FALSE(trailerStartHash(keys, naive).empty());
  ASSERT_EQ(questionTextOfRun(keys, naive, password), std::nullopt);

  const std::optional<std::string> bytes = encipherQuestionText(keys, text, password, false);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(trailerStartHash(keys, *bytes), "");
  const std::optional<std::string> read = questionTextOfRun(keys, *bytes, password);
  ASSERT_TRUE(read);
  ASSERT_GT(read->size(), text.size());
  EXPECT_EQ(*read, madeAgain(text, read->size() - text.size()));

  // Such a file made password-independent keeps its whole text.
  const std::string input = dir.write("marked.qm", naive);
  std::string printed;
  ASSERT_TRUE(makeIndependent(input, dir.file("marked.ind.qm"), printed)) << printed;
  EXPECT_EQ(questionTextOfRun(keys, readFileToString(dir.file("marked.ind.qm")), password), text);

  // The marker alone, with other text where the start hash would be.
  const std::string alone = head + "\n[1]yes\n[0]no[I]" + std::string(36, '.');
  data = alone;
  ASSERT_TRUE(aesEncryptBytes(keys, data, password, naive, true));
  EXPECT_EQ(trailerStartHash(keys, naive), "");
  EXPECT_EQ(questionTextOfRun(keys, naive, password), alone);
  const std::optional<std::string> aloneBytes = encipherQuestionText(keys, alone, password, false);
  ASSERT_TRUE(aloneBytes);
  EXPECT_NE(*aloneBytes, naive);
  EXPECT_FALSE(markerOpensIn(keys, std::string_view(*aloneBytes).substr(aloneBytes->size() - 128)));
}

}  // namespace
}  // namespace qm
