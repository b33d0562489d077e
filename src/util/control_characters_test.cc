/*
 * Table test for escapeControlCharacters. Each case pairs a raw text with how it must be shown:
 * plain and accented names, terminal escape sequences, CR and LF, NUL, DEL, C1 characters in UTF-8
 * and as lone bytes, non-control two-byte characters, a broken lead byte and the empty text.
 */
#include "util/control_characters.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace std::string_literals;

TEST(ControlCharacters, AreShownEscapedAndEverythingElseAsItIs) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"exam.txt", "exam.txt"},
      {"Práticas/º período\tcópia \\033.qm", "Práticas/º período\tcópia \\033.qm"},  // no control character
      {"e\x1b[2J\x1b]0;PWN\x07Total Points: 100.0%\nx.qm", "e\\033[2J\\033]0;PWN\\007Total Points: 100.0%\\nx.qm"},
      {"a\r\nb", "a\\r\\nb"},
      {"nul\0!"s, "nul\\000!"},
      {"del\x7f", "del\\177"},
      {"c1 \xc2\x9b" "2J and \xc2\x85", "c1 \\302\\2332J and \\302\\205"},
      {"lone \x9b byte", "lone \\233 byte"},
      {"\xc2\xa0 and \xc3\x80 stay", "\xc2\xa0 and \xc3\x80 stay"},  // U+00A0 and U+00C0 are no controls
      {"bad \xc3 lead", "bad \xc3 lead"},                         // not UTF-8, yet no control
      {"", ""},
  };
  // The raw text is streamed so a failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(escapeControlCharacters(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace qm
