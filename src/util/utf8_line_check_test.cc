#include "util/utf8_line_check.h"

#include <gtest/gtest.h>

#include "util/text_encoding.h"
#include "util/utf8.h"

namespace qm {
namespace {

// Cut anywhere, into pieces of any size, a text gets the verdict it gets whole.
TEST(Utf8LineCheck, PiecesGiveTheVerdictOfTheWholeText) {
  const std::string texts[] = {
      "",
      "plain ASCII\nand a second line\n",
      "Qual \xC3\xA9 o comando?\n\xE2\x82\xAC 5\n\xF0\x9F\x98\x80!\n",
      "line 1\nline 2 caf\xE9\nline 3\n",               // Latin-1
      "a\n\xE2\x82",                                     // cut short at the end
      "a\n\xF0\x9F\x98",                                 // four bytes, one missing
      "a\nb\xC3",                                        // a lead byte last
      "a\n\xC3(b\n",                                     // a lead byte without its continuation
      "a\n\x80 stray\n",                                 // a continuation byte alone
      "over\n\xE0\x80\x80long\n",                        // an overlong form
      "sur\n\xED\xA0\x80rogate\n",                       // a surrogate
      "big\n\xF4\x90\x80\x80\n",                         // past U+10FFFF
      "\xEF\xBF\xBD is a character\n\xC0\xAF is not\n",  // U+FFFD written out; C0 never leads
      "x\xF5\x80\x80\x80\n",
      "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\n\xE2\x82\xAC\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
  };
  for (const std::string& text : texts) {
    const size_t line = firstLineNotUtf8(text), byte = firstMalformedUtf8(text);
    const auto verdict = [&](const std::vector<std::string_view>& pieces, const std::string& how) {
      Utf8LineCheck check;
      for (std::string_view piece : pieces) check.feed(piece);
      EXPECT_EQ(check.firstLineNotUtf8(), line) << ::testing::PrintToString(text) << how;
      EXPECT_EQ(check.firstByteNotUtf8(), byte) << ::testing::PrintToString(text) << how;
    };
    const std::string_view whole = text;
    for (size_t size = 1; size <= 5; ++size) {
      std::vector<std::string_view> pieces;
      for (size_t from = 0; from < whole.size(); from += size) pieces.push_back(whole.substr(from, size));
      verdict(pieces, " in pieces of " + std::to_string(size));
    }
    for (size_t at = 0; at <= whole.size(); ++at)
      verdict({whole.substr(0, at), "", whole.substr(at)}, " cut at " + std::to_string(at));
  }
}

}  // namespace
}  // namespace qm
