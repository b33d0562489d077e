#include "security/enciphered_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "config/settings.h"
#include "security/aes_blocks.h"
#include "security/cipher.h"
#include "security/independent_files.h"
#include "security/password_hashes.h"
#include "security/question_text_encipher.h"
#include "support/fixture_keys.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string encipher(const ExamKeys& keys, std::string text, const std::string& password) {
  std::string out;
  EXPECT_TRUE(aesEncryptBytes(keys, text, password, out, true));
  return out;
}

// Raw AES over whole blocks under the first 32 bytes of a key text.
std::string ecbDecrypt(const std::string& cipher, const std::string& keyText) {
  std::string out(cipher.size(), '\0');
  EXPECT_TRUE(aesEcbDecrypt(bytesOf(keyText), bytesOf(cipher), cipher.size(), reinterpret_cast<unsigned char*>(out.data())));
  return out;
}
bool hasZero(const std::string& s) { return s.find('\0') != std::string::npos; }

// A block of text (16 printable characters) and its ciphertext under
// `keyText` (shift on) for which `wanted` holds: texts are tried a million
// at a time. A text before a question is sound, where random bytes would be
// taken for damage.
std::pair<std::string, std::string> textBlockWhose(const std::string& keyText,
                                                   const std::function<bool(const std::string&)>& wanted) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";
  constexpr size_t kBatch = 1 << 16;
  std::string texts(kBatch * 16, ' '), cipher(texts.size(), '\0');
  for (uint64_t round = 0;; ++round) {
    for (size_t i = 0; i < kBatch; ++i) {
      uint64_t number = round * kBatch + i;
      for (size_t d = 0; d < 11; ++d, number /= 64) texts[i * 16 + 4 + d] = kDigits[number % 64];
      std::memcpy(&texts[i * 16], "Note", 4);
    }
    std::string shifted = texts;
    shiftBytes(shifted);
    EXPECT_TRUE(aesEcbEncrypt(bytesOf(keyText), bytesOf(shifted), shifted.size(),
                              reinterpret_cast<unsigned char*>(cipher.data())));
    for (size_t i = 0; i < kBatch; ++i)
      if (wanted(cipher.substr(i * 16, 16))) return {texts.substr(i * 16, 16), cipher.substr(i * 16, 16)};
  }
}

class EncipheredFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { initGlobalState(); }
  // Loads `content` as the current file; the printed text goes to `printed`,
  // whether its password opened it to fileLoaded.
  bool load(const std::string& content, std::string& text, std::string& printed) {
    keys.currentFile = dir.write("exam.qm", content);
    ::testing::internal::CaptureStderr();
    const std::optional<QuestionTextSource> loaded = loadQuestionFileContent(keys, text);
    printed = ::testing::internal::GetCapturedStderr();
    fileLoaded = loaded && openedByItsPassword(*loaded);
    return loaded.has_value();
  }
  ExamInUse keys = qmtest::fixtureKeys();
  qmtest::TempDir dir;
  bool fileLoaded = false;
};

TEST_F(EncipheredFilesTest, ReadFileBufferGivesEmptyForAnythingButARegularFile) {
  EXPECT_EQ(readFileBuffer(dir.write("a", std::string("x\0y", 3))), std::string("x\0y", 3));
  EXPECT_EQ(readFileBuffer(dir.path()), "");
  EXPECT_EQ(readFileBuffer(dir.file("missing")), "");
  EXPECT_EQ(readFileBuffer(""), "");
  EXPECT_EQ(readFileBuffer("/dev/zero"), "");
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  EXPECT_EQ(readFileBuffer(dir.file("pipe")), "");  // and does not wait for a writer
  // 2 GiB (sparse, so it costs no disk) is too big to be a question file.
  const std::string big = dir.write("big", "");
  ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(kMaxFileBufferSize)), 0);
  EXPECT_EQ(readFileBuffer(big), "");
}

TEST_F(EncipheredFilesTest, WriteEncryptedFileAppendsQmAndReportsFailures) {
  const std::string name = dir.file("exam.txt");
  ASSERT_TRUE(writeEncryptedFile(keys, name, "pw", "[Q]Hello", true));
  const std::string cipher = readFileToString(name + ".qm");
  EXPECT_EQ(cipher, encipher(keys, "[Q]Hello", "pw"));
  EXPECT_FALSE(fileExists(name));

  EXPECT_FALSE(writeEncryptedFile(keys, name + ".qm/inside", "pw", "[Q]x", true));  // under a file
  // A write that cannot finish leaves the previous copy whole.
  ASSERT_EQ(::mkdir((name + ".qm.tmp" + std::to_string(::getpid())).c_str(), 0700), 0);
  EXPECT_FALSE(writeEncryptedFile(keys, name, "pw", "[Q]Other", true));
  EXPECT_EQ(readFileToString(name + ".qm"), cipher);
}

TEST_F(EncipheredFilesTest, LoadAttemptsInOrder) {
  const std::string question = "[Q]Capital?[1]Paris[0]Rome";
  std::string shifted = question;
  shiftBytes(shifted);
  const std::string& defaultPassword = keys.defaultPassword;
  const struct {
    const char* what;
    std::string content, password, text;
    bool flag;
  } cases[] = {
      {"plain", question, defaultPassword, question, true},
      {"plain with accents", "[Q]Ol\xC3\xA1", defaultPassword, "[Q]Ol\xC3\xA1", true},
      {"shifted only", shifted, defaultPassword, question, false},
      {"default password", encipher(keys, question, defaultPassword), defaultPassword, question, true},
      {"given password", encipher(keys, question, "short"), "short", question, true},
      {"start hash as direct key", encipher(keys, question, "secret"), startHash(keys, "secret"), question, false},
      {"enciphered empty text", encipher(keys, "", defaultPassword), defaultPassword, "", true},
  };
  for (const auto& c : cases) {
    keys.currentPassword = c.password;
    std::string text, printed;
    EXPECT_TRUE(load(c.content, text, printed)) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(fileLoaded, c.flag) << c.what;
    EXPECT_EQ(printed, "") << c.what;
  }
}

// A file that does not open gives no text at all, so that nothing of it is
// ever run as questions: not plain text with a NUL byte, not UTF-16 whose
// bytes spell a tag, not ciphertext that happens to hold "[Q]".
TEST_F(EncipheredFilesTest, LoadFailuresNameTheFileAndGiveNoText) {
  const std::string notWhole =
      "The file provided (%s) is cut short or was changed on the way: an encrypted file is made of whole blocks of "
      "16 bytes (copy it again)...\n";
  const struct {
    const char* what;
    std::string content, message;
  } cases[] = {
      {"empty file", "", "The file provided isn't a valid file (%s)...\n"},
      {"wrong password", encipher(keys, "[Q]Question", "other password"),
       "The file provided (%s) doesn't open: it needs its password (--password), or the file was made with other "
       "installation settings than " + keys.settingsFile + "...\n"},
      // No password opens questions where there are none: the file says so.
      {"plain text without questions", "just some notes", "The file provided (%s) holds no question ([Q])...\n"},
      {"a block alone, of whole blocks", "[CONFIG]examMode=1;[/CONFIG]\nnotes on t\xC3\xB3pico 1\n",
       "The file provided (%s) holds no question ([Q])...\n"},
      // Shorter than a block: never an empty exam.
      {"ten bytes", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x00", 10), notWhole},
      {"truncated", encipher(keys, "[Q]A longer question text here", keys.defaultPassword).substr(0, 20), notWhole},
      {"a NUL byte before a tag", std::string("\0[Q]", 4), notWhole},
      {"UTF-16 whose bytes spell a tag", "\xFF\xFE[Q]N", "The file provided (%s) is UTF-16 text: save it as UTF-8 and try again...\n"},
      {"UTF-16 of whole blocks", "\xFE\xFF[Q]N0123456789",
       "The file provided (%s) is UTF-16 text: save it as UTF-8 and try again...\n"},
  };
  for (const auto& c : cases) {
    std::string text, printed;
    EXPECT_FALSE(load(c.content, text, printed)) << c.what;
    std::string message = c.message;
    message.replace(message.find("%s"), 2, keys.currentFile);
    EXPECT_EQ(printed, message) << c.what;
    EXPECT_EQ(text, "") << c.what;
    EXPECT_FALSE(fileLoaded) << c.what;
  }
}

TEST_F(EncipheredFilesTest, AFileThatCannotBeReadIsNamedWithTheReason) {
  keys.currentFile = dir.path();
  std::string text = "old";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(loadQuestionFileContent(keys, text));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "The file provided (" + dir.path() + ") can't be read: Is a directory...\n");
  EXPECT_EQ(text, "");

  keys.currentFile = dir.file("missing.txt");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(loadQuestionFileContent(keys, text));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "The file provided (" + keys.currentFile + ") can't be read: No such file or directory...\n");
}

// An enciphered file whose raw bytes happen to hold "[Q]" is not plain text:
// a block of text whose ciphertext holds "[Q]" and a 0x00 byte, before a
// question.
TEST_F(EncipheredFilesTest, CiphertextIsNeverTakenForPlainText) {
  const std::string& password = keys.defaultPassword;
  const auto [first, cipher] = textBlockWhose(derivedKeyText(keys, password), [](const std::string& block) {
    return block.find("[Q]") != std::string::npos && hasZero(block);
  });
  const std::string content = cipher + encipher(keys, "[Q]Real question", password);
  const std::string expected = first + "[Q]Real question";

  std::string text, printed;
  ASSERT_TRUE(load(content, text, printed));
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(fileLoaded);

  std::string out;
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(decipherAndValidate(keys, out, keys.currentFile, password, true, true));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(out, expected);
}

// The direct attempt comes first; random bytes that merely hold "[Q]" under
// the default password used directly must not stand for the question text.
TEST_F(EncipheredFilesTest, DirectKeyGarbageHoldingTheTagIsNotTakenForTheText) {
  const std::string& password = keys.defaultPassword;
  ASSERT_GE(password.size(), 32u);
  const std::string tag = "\xDB\xD1\xDD";  // "[Q]" once the inverse shift is applied
  // About 1.2 million blocks to try.
  const auto [first, block] = textBlockWhose(derivedKeyText(keys, password), [&](const std::string& cipher) {
    const size_t at = ecbDecrypt(cipher, password).find(tag);
    return at != std::string::npos && at <= 13;
  });
  const std::string content = block + encipher(keys, "[Q]Real question", password);
  const std::string expected = first + "[Q]Real question";

  std::string text, printed;
  ASSERT_TRUE(load(content, text, printed));
  EXPECT_EQ(text, expected);
  EXPECT_TRUE(fileLoaded);  // opened under the derived key
}

TEST_F(EncipheredFilesTest, DecipherAndValidateTriesTheReportPasswordToo) {
  const std::string exam = dir.file("exam.txt");
  keys.currentPassword = "teacher";
  const std::string reportPassword = reportPasswordFor(keys, "teacher");
  ASSERT_TRUE(writeEncryptedFile(keys, exam, "teacher", "[Q]Question", true));
  ASSERT_TRUE(writeEncryptedFile(keys, dir.file("run.report"), reportPassword, "Loading...[Q][0]report", true));
  dir.write("plain.txt", "[Q]Plain");

  const struct {
    const char* what;
    std::string file, password;
    bool opens;
    std::string out, valid, printed;  // printed on standard error
  } cases[] = {
      {"own password", exam + ".qm", "teacher", true, "[Q]Question", "teacher", ""},
      {"report", dir.file("run.report.qm"), "teacher", true, "Loading...[Q][0]report", reportPassword, ""},
      {"wrong", exam + ".qm", "student", false, "", "",
       "The file provided (" + exam + ".qm) doesn't open: the password is wrong, or the file was made with other "
       "installation settings than " + keys.settingsFile + "...\n"},
      {"plain", dir.file("plain.txt"), "teacher", false, "", "",
       "This file isn't encrypted, it is already a decrypted file!\n"},
      {"folder", dir.path(), "teacher", false, "", "",
       "The file provided (" + dir.path() + ") can't be read: Is a directory...\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    DecipherOutcome outcome;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(decipherAndValidate(keys, out, c.file, c.password, true, true, &outcome), c.opens) << c.what;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed) << c.what;
    if (c.opens) {
      EXPECT_EQ(out, c.out) << c.what;
    }
    EXPECT_EQ(outcome.validPassword, c.valid) << c.what;
    // Quiet when asked.
    ::testing::internal::CaptureStderr();
    decipherAndValidate(keys, out, c.file, c.password, true, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
  }
}

// Before a trailer: bytes shaped as one (whatever settings made it), not
// other bytes joined to the file, which are damage.
TEST_F(EncipheredFilesTest, FramedTextEndsAtTheFileOrBeforeATrailer) {
  const std::string keyText = derivedKeyText(keys, "pw");
  const std::string text = "[Q]Text in two blocks";
  const std::string cipher = encipher(keys, text, "pw");
  std::string joined(128, '\0');
  for (size_t i = 0; i < joined.size(); ++i) joined[i] = static_cast<char>(i * 7 + 1);
  const std::string trailer = encipher(keys, std::string(64, 'a'), "pw") + encipher(keys, std::string(32, 'b'), "pw");
  const struct {
    const char* what;
    std::string bytes, keyText;
    bool acceptEmpty, opens;
    std::string text;
  } cases[] = {
      {"framed text", cipher, keyText, false, true, text},
      {"before a trailer", cipher + std::string(128, '\x55'), keyText, false, true, ""},
      {"before other bytes joined", cipher + joined, keyText, false, false, ""},
      // The default password's trailer under its own key ends like a text too.
      {"before a trailer under the same key", cipher + trailer, keyText, false, true, ""},
      {"other bytes after it", cipher + std::string(64, '\x55'), keyText, false, false, ""},
      {"wrong key", cipher, derivedKeyText(keys, "other"), false, false, ""},
      {"short key", cipher, keyText.substr(0, 31), false, false, ""},
      {"nothing", "", keyText, true, false, ""},
      {"no question", encipher(keys, "Notes", "pw"), keyText, false, false, ""},
      {"empty text", encipher(keys, "", "pw"), keyText, false, false, ""},
      {"empty text accepted", encipher(keys, "", "pw"), keyText, true, true, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = c.bytes;
    std::optional<size_t> damaged;
    EXPECT_EQ(decipherQuestionText(keys, bytes, c.keyText, true, c.acceptEmpty, &damaged), c.opens) << c.what;
    EXPECT_EQ(damaged, c.bytes == cipher + joined ? std::optional<size_t>(cipher.size()) : std::nullopt) << c.what;
    if (!c.opens) {
      EXPECT_EQ(bytes, c.bytes) << c.what;  // left exactly as it was
    } else if (c.bytes.size() <= cipher.size()) {
      EXPECT_EQ(bytes, c.text) << c.what;
    } else {  // the text, its framing unshifted, and the trailer's bytes whole
      EXPECT_EQ(bytes.size(), c.bytes.size()) << c.what;
      EXPECT_EQ(bytes.substr(0, 32), text + "\xFB" + std::string(10, '\x7F')) << c.what;
    }
  }
  // Without the inverse shift the tag is looked for as it stands.
  std::string data = "[Q]raw", bytes;
  ASSERT_TRUE(aesEncryptBytes(keys, data, "pw", bytes, false));
  EXPECT_TRUE(decipherQuestionText(keys, bytes, keyText, false, false));
  EXPECT_EQ(bytes, "[Q]raw");
}

// Keeps the pieces of the last attempt begun.
class PiecesKept : public DecipheredTextSink {
 public:
  void begin(size_t size) override {
    ++begun;
    if (!text.empty()) ++forgotten;
    EXPECT_GT(size, 0u);
    limit = size;
    text.clear();
  }
  void append(std::string_view piece) override {
    EXPECT_FALSE(piece.empty());
    largest = std::max(largest, piece.size());
    text.append(piece);
    EXPECT_LE(text.size(), limit);
  }
  int begun = 0, forgotten = 0;  // attempts begun, and those that handed over pieces before another began
  size_t limit = 0, largest = 0;
  std::string text;
};

// The text of a report under reportPasswordFor(keys, "teacher") whose last blocks,
// deciphered under the key of "student", end the way the framing ends and
// whose first block deciphers to no 0x00 byte: "student" is tried first and
// given up only after it has handed over a piece.
std::string reportMisleadingStudent(const ExamKeys& keys) {
  const std::string student = derivedKeyText(keys, "student");
  const std::string report = "Loading...\n[Q][0][E]Ready!\n\nFinito\n";  // its first block stays the same
  for (unsigned counter = 0;; ++counter) {
    const std::string text = report + std::to_string(counter);
    std::string copy = text, cipher;
    EXPECT_TRUE(aesEncryptBytes(keys, copy, reportPasswordFor(keys, "teacher"), cipher, true));
    const std::string last = ecbDecrypt(cipher.substr(cipher.size() - 32), student);
    if (last.back() != '\0' || hasZero(ecbDecrypt(cipher.substr(0, 16), student))) continue;
    const size_t zeros = last.size() - 1 - last.find_last_not_of('\0');
    if (zeros <= 16 && last[last.size() - 1 - zeros] == '|') return text;
  }
}

// Whatever the size of the pieces, the text, the verdict and the messages
// are those of the whole file, and no piece is larger than asked.
TEST_F(EncipheredFilesTest, DecipheringInPiecesGivesWhatTheWholeFileGives) {
  const std::string& defaultPassword = keys.defaultPassword;
  keys.currentPassword = "teacher";
  std::string big = "[Q]First?[1]yes\n";
  while (big.size() < 100'000) big += "[Q]Next one?[1]a[0]b\n";
  std::string lateZero = big;
  shiftBytes(lateZero);
  lateZero[60'000] = '\0';
  std::string lateZeroFile;
  ASSERT_TRUE(aesEncryptBytes(keys, lateZero, "teacher", lateZeroFile, false));
  const std::string misleading = reportMisleadingStudent(keys);
  const struct {
    const char* name;
    std::string bytes, password;
  } files[] = {
      {"exam.qm", encipher(keys, big, "teacher"), "teacher"},
      {"small.qm", encipher(keys, "[Q]1+1?[1]2", "teacher"), "teacher"},
      {"report.qm", encipher(keys, misleading, reportPasswordFor(keys, "teacher")), "student"},
      {"independent.qm", encipherQuestionText(keys, big, "teacher", true).value_or(""), "teacher"},
      {"independent-default.qm", encipherQuestionText(keys, big, defaultPassword, true).value_or(""), defaultPassword},
      {"wrong.qm", encipher(keys, big, "teacher"), "student"},
      {"plain.txt", big, "teacher"},
      {"notes.txt", "no questions", "teacher"},
      {"empty.qm", "", "teacher"},
      {"truncated.qm", encipher(keys, big, "teacher").substr(16), "teacher"},
      {"late-zero.qm", lateZeroFile, "teacher"},
      {"utf16.txt", std::string("\xFF\xFE[\0Q\0]\0x\0", 10), "teacher"},
  };
  for (const auto& f : files) {
    const std::string path = dir.write(f.name, f.bytes);
    std::string whole;
    DecipherOutcome outcome;
    ::testing::internal::CaptureStderr();
    const bool opened = decipherAndValidate(keys, whole, path, f.password, true, true, &outcome);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const std::string& validWhole = outcome.validPassword;
    for (const size_t pieceSize : {size_t{16}, size_t{48}, size_t{4000}, size_t{1} << 20}) {
      const std::string label = std::string(f.name) + " in pieces of " + std::to_string(pieceSize);
      PiecesKept pieces;
      DecipherOutcome inPieces;
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(decipherAndValidate(keys, pieces, path, f.password, true, true, &inPieces, pieceSize), opened) << label;
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), printed) << label;
      EXPECT_EQ(inPieces.validPassword, validWhole) << label;
      if (opened) {
        EXPECT_TRUE(pieces.text == whole) << label;
      }
      EXPECT_LE(pieces.largest, pieceSize) << label;  // never the whole text at once
      if (f.name == std::string("report.qm") && pieceSize == 16) {
        EXPECT_EQ(pieces.begun, 2) << label;  // "student" first, with pieces handed over
        EXPECT_EQ(pieces.forgotten, 1) << label;
        EXPECT_EQ(validWhole, reportPasswordFor(keys, "teacher"));
      }
    }
    if (opened) {
      EXPECT_FALSE(whole.empty()) << f.name;
    }
  }
}

}  // namespace
}  // namespace qm
