#include "util/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

using namespace std::string_literals;

TEST(Utf8, FirstMalformedByteIsFound) {
  constexpr size_t kNone = std::string_view::npos;
  const struct {
    std::string text;
    size_t at;
  } cases[] = {
      {"", kNone},
      {"plain ASCII, long enough for the eight-byte steps", kNone},
      {"S\xC3\xA3o Paulo \xE1\xBA\xBD \xF0\x9F\x98\x80", kNone},  // 2, 3 and 4 bytes
      {"\xEF\xBF\xBD written out", kNone},                        // U+FFFD is a character
      {"NUL \0 is a character"s, kNone},
      {"S\xE3o Paulo", 1},                       // Latin-1
      {"twelve bytes\xE9", 12},                  // after an eight-byte step
      {"\xC3", 0},                               // cut short
      {"a\xC3(", 1},                             // no continuation
      {"\xC0\xAF", 0},                           // overlong
      {"\xE0\x80\xAF", 0},                       // overlong, three bytes
      {"x\xED\xA0\x80", 1},                      // a surrogate
      {"\xF4\x90\x80\x80", 0},                   // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},                   // no such lead
      {"ok \xC3\xA9 then \x80", 11},             // a lone continuation
  };
  for (const auto& c : cases) EXPECT_EQ(firstMalformedUtf8(c.text), c.at) << ::testing::PrintToString(c.text);
}

}  // namespace
}  // namespace qm
