#include "security/text_damage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "config/settings.h"
#include "security/enciphered_files.h"
#include "security/password_hashes.h"
#include "security/question_text_encipher.h"
#include "support/fixture_keys.h"
#include "util/files.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The same text fed whole and in pieces of every size up to a few blocks:
// the same verdict.
std::optional<size_t> damagedInPieces(const std::string& text, size_t pieceSize) {
  TextDamageCheck check;
  for (size_t from = 0; from < text.size(); from += pieceSize) check.feed(std::string_view(text).substr(from, pieceSize));
  return check.damagedAt();
}

// `text` with each of its bytes 0x80 and above in Latin-1 turned into UTF-8.
std::string latin1ToUtf8(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

// The report sections of a golden run ("== final report ==" and the like).
std::vector<std::string> reportSections(const std::string& golden) {
  std::vector<std::string> sections;
  size_t at = golden.find("== ");
  while (at != std::string::npos) {
    const size_t body = golden.find('\n', at) + 1;
    const size_t next = golden.find("\n== ", body);
    if (golden.substr(at, body - at).find("report") != std::string::npos)
      sections.push_back(golden.substr(body, next == std::string::npos ? std::string::npos : next + 1 - body));
    at = next == std::string::npos ? next : next + 1;
  }
  return sections;
}

// `text` with blanks after it up to `size` bytes.
std::string padded(std::string text, size_t size) {
  text.resize(size, ' ');
  return text;
}

// Texts of both kinds that a school has: UTF-8, and Latin-1 as older editors
// saved them, in Portuguese, French and German, dense with accents.
const std::string kLatin1Texts[] = {
    "[Q]Qual \xE9 o comando que mostra a pasta actual? Responde \xE0 pergunta.\n[W]pwd\n"
    "[Q]Informa\xE7\xE3o n\xE3o \xE9 a\xE7\xE3o \xE0 m\xE3o; j\xE1 s\xE3o tr\xEAs fun\xE7\xF5\x65s e op\xE7\xF5\x65s.\n"
    "[1]A\xE7ores, \xC2ngulo, c\xF4njuge\n[0]Ol\xE1 \xAB" "aspas\xBB, 1\xBA lugar, 2\xAA volta\n",
    "[Q]Quelle est la capitale de l'\xC9tat fran\xE7" "ais o\xF9 l'\xE9l\xE8ve a \xE9t\xE9 \xE0 l'\xE9" "cole?\n"
    "[1]Paris, o\xF9 d\xE9j\xE0 \xE9t\xE9 \xE9lev\xE9 \xE0 c\xF4t\xE9\n[0]\xC9vry\n",
    "[Q]Stra\xDF" "e, Gr\xF6\xDF" "e, \xDC" "bergr\xF6\xDF" "e, Gr\xFC\xDF" "e aus K\xF6ln?\n[1]ja\n[0]nein\n",
    "[Q]S\xE3o Paulo?\n[1]sim\n",  // one word, in one block
};

// Every text a school writes, or the program writes, is sound, wherever the
// cipher's blocks cut it: the example exams, Latin-1 texts and the same in
// UTF-8, line ends of every system, a form feed, the DOS end-of-file mark,
// the colour around "Wrong!" in a terminal run's report, and the reports of
// the golden runs.
TEST(TextDamage, TextsThatSchoolsAndTheProgramWriteAreSound) {
  std::vector<std::string> texts(std::begin(kLatin1Texts), std::end(kLatin1Texts));
  for (const std::string& text : kLatin1Texts) texts.push_back(latin1ToUtf8(text));
  for (const auto& entry : fs::directory_iterator(std::string(QM_SOURCE_DIR) + "/examples"))
    if (entry.path().extension() == ".txt") texts.push_back(readFileToString(entry.path()));
  for (const auto& entry : fs::directory_iterator(std::string(QM_SOURCE_DIR) + "/tests/golden/exam_runs"))
    for (std::string section : reportSections(readFileToString(entry.path()))) texts.push_back(section);
  texts.push_back("[Q]Tabs\tand CR LF\r\n[1]a\r\n\f[0]b\x0B\r\n\x1A");
  texts.push_back("2.[Paris]\n1. Rome \033[31mWrong!\033[0m\n\nWrong Answer!!!\n");
  texts.push_back("[Q]\xEF\xBF\xBD replaced once, and \xF0\x9F\x98\x80 a smile\n");
  for (const std::string& text : texts) {
    for (size_t skip = 0; skip < 16; ++skip) {
      const std::string shifted = std::string(skip, ' ') + text;
      EXPECT_EQ(textDamagedAt(shifted), std::nullopt) << skip << ": " << text.substr(0, 80);
      EXPECT_EQ(soundText(shifted), shifted);
    }
  }
}

// Each sign of damage, and where it is said to begin: the 16-byte block that
// shows it, whole or fed in pieces that cut characters and sequences.
TEST(TextDamage, EachSignNamesItsBlock) {
  const std::string line = "[Q]A question that fills a block or two\n";  // 40 bytes
  const struct {
    const char* what;
    std::string text;
    std::optional<size_t> at;
  } cases[] = {
      {"a control byte", line + "\x01", 32},
      {"DEL", line + "abc\x7F", 32},
      {"an Escape that begins no sequence", line + "\033x", 32},
      {"an Escape sequence cut short", line + "\033[31", 32},
      {"a NUL where the text is UTF-8", line + "\xC3\xA9" + std::string(1, '\0'), 32},
      // A Latin-1 text: its first block holds a letter of it too.
      {"eight bytes of no character", padded("[Q]Caf\xE9?", 48) + "\xE9x\xE9x\xE9x\xE9x\xE9x\xE9x\xE9x\xE9x", 48},
      {"signs, not letters", padded("[Q]Caf\xE9?", 48) + "\xAB" "a\xBB 1\xBA 2\xAA b\x92 c\x85", std::nullopt},
      {"three in a row", padded("[Q]Caf\xE9?", 48) + "\xE9\xE8\xE7", 48},
      {"seven letters in a block", padded("[Q]Caf\xE9?", 48) + "\xE9x\xE9x\xE9x\xE9x\xE9x\xE9x\xE9", std::nullopt},
      {"one odd block where the text is UTF-8", "[Q]S\xC3\xA3o Paulo\n" + line + "\x92", 48},
      {"Latin-1 letters in one block", line + "S\xE3o Paulo", std::nullopt},
      {"Latin-1 letters in many blocks", line + "S\xE3o" + line + "P\xE1ulo" + line + "\xE0", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textDamagedAt(c.text), c.at) << c.what;
    for (size_t pieceSize = 1; pieceSize <= 40; ++pieceSize)
      EXPECT_EQ(damagedInPieces(c.text, pieceSize), c.at) << c.what << " in pieces of " << pieceSize;
  }
}

// A text the program must write and read back (a report that holds a plain
// file's stray bytes) is made sound and no more.
TEST(TextDamage, SoundTextWritesOutOnlyWhatIsNeeded) {
  EXPECT_EQ(soundText("[Q]Escape \033here\n"), "[Q]Escape \\033here\n");
  EXPECT_EQ(soundText("[Q]a\x01 and \033[31mred\033[0m"), "[Q]a\\001 and \\033[31mred\\033[0m");
  EXPECT_EQ(soundText("[Q]S\xC3\xA3o Paulo\n[1]\x92quoted\x92\n"), "[Q]S\xC3\xA3o Paulo\n[1]\xC2\x92quoted\xC2\x92\n");
  EXPECT_EQ(textDamagedAt(soundText(std::string("\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\0\x7F", 12))), std::nullopt);
}

// How often one changed byte goes unnoticed: every byte of every example
// exam, enciphered as --encryptFile enciphers it (a [CONFIG] block first),
// changed in three ways, read as a run reads it. A changed byte turns its
// block into random bytes; the run must refuse the file, as damaged or as not
// opening at all, but for the rare block of random bytes that reads as a few
// letters of a one-byte code page.
TEST(TextDamage, AChangedByteOfAnExampleExamIsRefused) {
  initGlobalState();
  const ExamInUse keys = qmtest::fixtureKeys();
  const std::string& password = keys.defaultPassword;
  const std::string block = "[CONFIG]decryptable=1;reportPassword=" + reportPasswordFor(keys, password) + ";[/CONFIG]";
  size_t tried = 0, unnoticed = 0;
  for (const auto& entry : fs::directory_iterator(std::string(QM_SOURCE_DIR) + "/examples")) {
    if (entry.path().extension() != ".txt") continue;
    const std::optional<std::string> file =
        encipherQuestionText(keys, block + readFileToString(entry.path()), password, false);
    ASSERT_TRUE(file) << entry.path();
    std::string opened = *file;
    ASSERT_NE(readQuestionText(keys, opened, password), QuestionTextSource::kNotOpened);
    for (size_t at = 0; at < file->size(); ++at) {
      for (const unsigned char change : {0x01, 0x80, 0xFF}) {
        std::string bytes = *file;
        bytes[at] = static_cast<char>(bytes[at] ^ change);
        ++tried;
        if (readQuestionText(keys, bytes, password) != QuestionTextSource::kNotOpened) ++unnoticed;
      }
    }
  }
  std::cout << "[ measured ] " << unnoticed << " of " << tried << " changed bytes went unnoticed\n";
  RecordProperty("unnoticed", static_cast<int>(unnoticed));
  RecordProperty("tried", static_cast<int>(tried));
  EXPECT_GT(tried, 5000u);
  EXPECT_LE(unnoticed * 1000, tried);  // at most one in a thousand
}

}  // namespace
}  // namespace qm
