#include "security/question_text_encipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "config/settings.h"
#include "security/cipher.h"
#include "security/independent_trailer.h"
#include "security/password_hashes.h"
#include "support/fixture_keys.h"
#include "support/mistaken_ciphertext.h"
#include "util/text_encoding.h"

namespace qm {
namespace {

// The text as a run reads it back: through the byte shift and back (0xFF
// returns as 0x00), without a UTF-8 byte-order mark.
bool readsBackAs(std::string read, std::string text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.erase(0, kUtf8ByteOrderMark.size());
  std::replace(text.begin(), text.end(), '\xFF', '\0');
  return read == text;
}

// The file made the plain way, the measure of what the pieces must write: the
// whole text enciphered, the whole file read back as a run reads it, and a
// line break more until it reads back.
std::optional<std::string> encipheredWhole(const ExamKeys& keys, std::string text, const std::string& password,
                                           bool independent) {
  const std::string given = independent ? keys.defaultPassword : password;
  const std::string trailer = independent ? independentTrailer(keys, password) : std::string();
  const unsigned char last = text.empty() ? 0 : static_cast<unsigned char>(text.back());
  const bool atEnd = last == 0x7F || last == 0xFB;
  const size_t place = atEnd ? 0 : std::min(text.find("[Q]"), text.size());
  for (size_t added = 0; added <= kMaxAddedLineBreaks; ++added, text.insert(atEnd ? text.size() : place, 1, '\n')) {
    std::string data = text, bytes;
    if (!aesEncryptBytes(keys, data, password, bytes, true)) return std::nullopt;
    bytes += trailer;
    // Without a trailer, no marker where one would begin: older programs
    // take that for one.
    if (!independent && bytes.size() > 144 && markerOpensIn(keys, std::string_view(bytes).substr(bytes.size() - 128)))
      continue;
    const std::optional<std::string> read = questionTextOfRun(keys, bytes, given);
    if (read && readsBackAs(*read, text)) return bytes;
  }
  return std::nullopt;
}

class QuestionTextEncipherTest : public ::testing::Test {
 protected:
  void SetUp() override { initGlobalState(); }
  ExamInUse keys = qmtest::fixtureKeys();
};

// Whatever the size of the pieces, the file is the one the whole text makes:
// for texts with and without "[Q]", a byte-order mark, bytes 0xFF, a last
// byte that looks like framing, of every length up to a few blocks and some
// much longer; under a password whose first 32 bytes a run also tries as a
// key (the default one), a short one, a start hash and a report password;
// with and without a trailer. Short ciphertexts often hold no 0x00 byte and
// are read back whole; long ones are settled piece by piece.
TEST_F(QuestionTextEncipherTest, PiecesWriteWhatTheWholeTextWrites) {
  std::mt19937 random(20240611);
  const std::string pieces[] = {"[Q]", "[1]", "[0]", "[W]", "[I]", "a", "b", " ", "\n", "\r\n", "\xC3\xA9", "\xFF",
                                "\x7F", "|", "[CONFIG]", "x=1;", "[/CONFIG]"};
  std::vector<std::string> texts = {"", "[Q]", "no question", "[Q]a\x7F", "[Q]a\xFB", "\xEF\xBB\xBF[Q]bom",
                                    "[Q]" + std::string(5000, 'x'), "[Q]" + std::string(5000, 'x') + "\x7F\x7F"};
  for (int n = 0; n < 60; ++n) {
    std::string text;
    const size_t length = random() % 4 == 0 ? 2000 + random() % 3000 : random() % 90;
    while (text.size() < length) text += pieces[random() % std::size(pieces)];
    texts.push_back(text);
  }
  const std::string passwords[] = {keys.defaultPassword, "teacher", startHash(keys, "teacher"),
                                   reportPasswordFor(keys, "teacher")};
  for (const std::string& text : texts) {
    for (const std::string& password : passwords) {
      for (const bool independent : {false, true}) {
        const std::optional<std::string> expected = encipheredWhole(keys, text, password, independent);
        for (const size_t pieceSize : {size_t{16}, size_t{48}, size_t{1000}, kEncipherPieceSize}) {
          const std::optional<std::string> made = encipherQuestionText(keys, text, password, independent, pieceSize);
          ASSERT_EQ(made, expected) << ::testing::PrintToString(text.substr(0, 60)) << " " << text.size() << " "
                                    << password << (independent ? " independent" : "") << " pieces of "
                                    << pieceSize;
        }
      }
    }
  }
}

// The texts that are made again: a ciphertext that holds "[Q]" and no 0x00
// byte, after a first block, and the marker where a trailer would begin, with
// pieces that cut them anywhere.
TEST_F(QuestionTextEncipherTest, TextsMadeAgainAreMadeAsTheWholeTextMakesThem) {
  const std::string& password = keys.defaultPassword;
  std::string head = "[Q]Which marker?";
  head.resize(31, ' ');
  const std::string marked = head + "\n" + keys.independentMarker + "\n[1]yes\n[0]no\n[I]" + std::string(33, '.');
  std::string plainLooking;
  for (int skip = 0; plainLooking.empty(); ++skip) {
    ASSERT_LT(skip, 50);
    const std::string text = qmtest::blockEncipheringToQuestionTag(password, skip) + "\n[Q]2+2?\n[1]4\n[0]5\n";
    std::string data = text, bytes;
    ASSERT_TRUE(aesEncryptBytes(keys, data, password, bytes, true));
    if (bytes.find('\0') == std::string::npos) plainLooking = text;
  }
  for (const std::string& text : {marked, plainLooking}) {
    const std::optional<std::string> expected = encipheredWhole(keys, text, password, false);
    ASSERT_TRUE(expected);
    std::string first = text, naive;
    ASSERT_TRUE(aesEncryptBytes(keys, first, password, naive, true));
    ASSERT_NE(*expected, naive) << "the text is no longer made again";
    for (size_t pieceSize = 16; pieceSize <= 240; pieceSize += 16)
      EXPECT_EQ(encipherQuestionText(keys, text, password, false, pieceSize), expected) << pieceSize;
  }
}

class TextOf : public QuestionTextPieces {
 public:
  TextOf(std::string text, size_t readable) : text_(std::move(text)), readable_(readable) {}
  size_t size() const override { return text_.size(); }
  bool read(size_t from, size_t length, char* out) override {
    if (from + length > readable_) return false;
    std::memcpy(out, text_.data() + from, length);
    return true;
  }

 private:
  std::string text_;
  size_t readable_;  // bytes past this cannot be read
};

class SinkThatLoses : public CipherTextSink {
 public:
  void restart() override {}
  void append(std::string_view) override {}
  std::optional<std::string> written() override { return std::nullopt; }
};

// A text that cannot be read to its end, and a sink that loses what it was
// given when the whole file must be read back, end it with their outcome. A
// long file is settled piece by piece, even one that holds no 0x00 byte
// because its blocks repeat.
TEST_F(QuestionTextEncipherTest, ATextThatCannotBeReadOrALostFileEndsIt) {
  std::string longText = "[Q]";
  for (int n = 0; longText.size() < 20000; ++n) longText += std::to_string(n) + "\n";
  // 16 bytes after the tag's block, repeated: its ciphertext holds no 0x00 byte.
  std::string repeated;
  for (int n = 0; repeated.empty(); ++n) {
    std::string block = "[Q]Question " + std::to_string(1000 + n) + "\n" + std::to_string(1000 + n) + "?[1]a\n";
    block.resize(32, ' ');
    std::string text = block;
    for (int copies = 0; copies < 9; ++copies) text += block.substr(16);
    std::string data = text, bytes;
    ASSERT_TRUE(aesEncryptBytes(keys, data, "teacher", bytes, true));
    if (bytes.substr(0, bytes.size() - 16).find('\0') == std::string::npos) {
      while (text.size() < 20000) text += block.substr(16);
      repeated = text;
    }
  }
  // The marker where a trailer would begin: made again, settled without the
  // whole file.
  std::string marked = "[Q]Which marker?";
  marked.resize(31, ' ');
  marked += "\n" + keys.independentMarker + "\n[1]yes\n[0]no\n[I]" + std::string(33, '.');
  const std::string& P = keys.defaultPassword;
  const struct {
    std::string text, password;
    size_t readable;
    bool losing;
    EncipherOutcome outcome;
  } cases[] = {
      {longText, "teacher", longText.size(), false, EncipherOutcome::kWritten},
      {longText, "teacher", 10000, false, EncipherOutcome::kUnreadable},
      {longText, "teacher", longText.size() - 1, false, EncipherOutcome::kUnreadable},
      {longText, "teacher", longText.size(), true, EncipherOutcome::kWritten},  // settled in pieces: never read back
      {repeated, "teacher", repeated.size(), true, EncipherOutcome::kWritten},
      {longText, P, longText.size(), true, EncipherOutcome::kWritten},  // the password tried as a key fails early
      {marked, P, marked.size(), false, EncipherOutcome::kWritten},
      {marked, P, marked.size(), true, EncipherOutcome::kWritten},
      {"notes", "teacher", 5, false, EncipherOutcome::kNoQuestion},
  };
  for (const auto& c : cases) {
    TextOf text(c.text, c.readable);
    CipherTextString kept;
    SinkThatLoses losing;
    CipherTextSink& sink = c.losing ? static_cast<CipherTextSink&>(losing) : kept;
    EXPECT_EQ(encipherQuestionText(keys, text, c.password, false, sink, 64), c.outcome)
        << c.text.size() << " " << c.readable << " " << c.password;
  }
}

}  // namespace
}  // namespace qm
