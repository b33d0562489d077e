#include "commands/deciphered_output.h"

#include <gtest/gtest.h>

#include <random>

#include "questions/config_section.h"
#include "support/temp_dir.h"
#include "util/files.h"

namespace qm {
namespace {

// The cut as the decipher command made it on the whole text.
size_t keptLengthOfWhole(const std::string& text, size_t trailer) {
  const size_t n = text.size();
  if (n < 16 + trailer) return n > trailer ? n - trailer : 0;
  size_t i = n - 1 - trailer;
  while (i >= 15 && static_cast<unsigned char>(text[i]) == 0x7F) --i;
  if (i < 15) return 15;
  return static_cast<unsigned char>(text[i]) == 0xFB ? i : i + 1;
}

template <typename Feed>
void feedInPieces(const std::string& text, std::mt19937& random, size_t largest, Feed feed) {
  std::uniform_int_distribution<size_t> size(1, largest);
  for (size_t at = 0; at < text.size();) {
    const size_t length = std::min(size(random), text.size() - at);
    feed(std::string_view(text).substr(at, length));
    at += length;
  }
}

// Texts mostly of padding and terminators, long and short, cut in pieces of
// every size: the same length stays as when the whole text is cut.
TEST(TextTail, KeepsWhatTheWholeTextKeeps) {
  std::mt19937 random(5);
  const char alphabet[] = {'\x7F', '\x7F', '\x7F', '\xFB', 'a'};
  std::uniform_int_distribution<int> pick(0, 4);
  std::uniform_int_distribution<size_t> length(0, 1500);
  for (int round = 0; round < 2000; ++round) {
    std::string text(length(random), '\0');
    for (char& c : text) c = alphabet[pick(random)];
    // Long runs of padding, inside and at the end, many longer than what the
    // tail keeps, some followed by a trailer's worth of other bytes.
    if (round % 3 == 0) text.insert(text.size() / 2, std::string(length(random), '\x7F'));
    if (round % 2 == 0) text += std::string(length(random), '\x7F');
    if (round % 4 == 0) text += std::string(128, 'T');
    TextTail tail;
    feedInPieces(text, random, round % 2 ? 7 : 600, [&](std::string_view piece) { tail.add(piece); });
    for (const size_t trailer : {size_t{0}, size_t{128}})
      ASSERT_EQ(tail.keptLength(trailer), keptLengthOfWhole(text, trailer))
          << "trailer " << trailer << " text " << ::testing::PrintToString(text);
  }
}

// What the output holds, for texts given in pieces of every size: the text
// after its block, cut at the end; nothing for a block that forbids it.
TEST(DecipheredOutput, WritesTheTextAfterItsBlockAndCutsItsEnd) {
  const std::string exam = "[Q]Which command lists files?[W]ls\n[Q]2+2?[1]4[0]5\n";
  const std::string tail = "\xFB" + std::string(20, '\x7F') + std::string(128, 'T');
  const std::string texts[] = {
      exam,
      "[CONFIG]reportPassword=abc;decryptable=1[/CONFIG]" + exam,
      "[CONFIG]decryptable=0[/CONFIG]" + exam,
      "[CONFIG]decryptable=FaLsE;[/CONFIG]" + exam + tail,
      "[CONFIG]decryptable=0\n" + exam,  // never closed: no settings
      "[CONFIG]x=1[/CONFIG][/CONFIG]decryptable=0" + exam,
      "[CONFIG]a=[/CONFI\nG]decryptable=0[/CONFIG]" + exam,
      " [CONFIG]decryptable=0[/CONFIG]" + exam,
      "[CONFIG]" + std::string(3000, 'x') + "[/CONFIG]" + exam + tail,
      "[CONFIG]" + std::string(3000, 'x') + exam,
      "[CONFIG]",
      "[CONFIG][/CONFIG]",
      "[CON",
      "[Q]",
      exam + tail,
      "[Q]0123456789ab" + std::string(300, '\x7F'),
  };
  qmtest::TempDir dir;
  const std::string path = dir.file("exam.qm.txt");
  std::mt19937 random(3);
  for (const std::string& text : texts) {
    const ConfigSection whole(text);
    const bool forbidden = forbidsDeciphering(whole.settings);
    for (const size_t largest : {size_t{1}, size_t{5}, size_t{64}, text.size() + 1}) {
      for (const size_t trailer : {size_t{0}, size_t{128}}) {
        const std::string label = ::testing::PrintToString(text.substr(0, 60)) + " pieces up to " +
                                  std::to_string(largest) + ", trailer " + std::to_string(trailer);
        dir.write("exam.qm.txt", "earlier");
        DecipheredOutput output(path);
        // An attempt that failed half-way is forgotten.
        output.begin(text.size());
        output.append("[CONFIG]decryptable=1[/CONFIG]garbage of a wrong key");
        output.begin(text.size());
        feedInPieces(text, random, largest, [&](std::string_view piece) { output.append(piece); });
        ASSERT_EQ(output.forbidden(), forbidden) << label;
        if (forbidden) {
          EXPECT_EQ(readFileToString(path), "earlier") << label;
          continue;
        }
        ASSERT_TRUE(output.commit(trailer)) << label;
        EXPECT_EQ(readFileToString(path), whole.remainder.substr(0, keptLengthOfWhole(whole.remainder, trailer)))
            << label;
      }
    }
  }
  EXPECT_EQ(dir.entryCount(), 1u);  // no temporary file left behind
}

}  // namespace
}  // namespace qm
