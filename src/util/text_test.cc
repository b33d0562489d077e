/*
 * Tests the byte-string helpers by tables of cases, and by comparing replaceAll and
 * normaliseLineEnds on seeded random texts with slow helpers that follow the stated rules
 * literally. The fixed seeds give the same texts on every run, so a failure repeats.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <random>

namespace qm {
namespace {

struct ReplaceCase {
  std::string text, pattern, replacement, expected;
};

TEST(ReplaceAll, AShorterReplacementRestartsFromTheStartALongerOneMakesOnePass) {
  // A cascade in "abbaba" with bba -> b: the first replacement gives "abba", whose new "bba" spans
  // the join and gives "ab". Only restarting from the start catches such a match.
  const ReplaceCase cases[] = {
      {"a     b", "  ", " ", "a b"},                  // a run of five blanks collapses to one
      {"x\r\r\nY", "\r\n", "\n", "x\nY"},             // "\r\r\n" becomes one line feed
      {"abbaba", "bba", "b", "ab"},                   // cascades move leftwards
      {"aab", "ab", "ba", "aba"},                     // as long as the pattern: one pass
      {"bba", "ba", "aaabbb", "baaabbb"},             // a restart would never end
      {"", "a", "b", ""},
      {"abc", "", "x", "abc"},                        // empty pattern: nothing
      {"'it's'", "'", "''", "''it''s''"},             // replacement holding the pattern: one pass
      {"no match here", "zz", "y", "no match here"},
      {"ééé", "é", "e", "eee"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    replaceAll(text, c.pattern, c.replacement);
    EXPECT_EQ(text, c.expected) << "text: " << c.text;
  }
}

TEST(ReplaceAll, IfNotEmptySkipsEmptyTextAndPattern) {
  std::string text = "a  b";
  replaceAllIfNotEmpty(text, "", "x");
  EXPECT_EQ(text, "a  b");
  replaceAllIfNotEmpty(text, "  ", " ");
  EXPECT_EQ(text, "a b");
}

TEST(ReplaceAll, LargeRunsStayLinear) {
  // Four million blanks. The test checks only the result, but replacing the pairs one at a time
  // and rewriting the text after each would take quadratic time and run for very long.
  std::string text(4'000'000, ' ');
  replaceAll(text, "  ", " ");
  EXPECT_EQ(text, " ");
}

// replaceAll read literally: find the first occurrence from the start,
// replace it, and search again from the start. Nothing when it has not ended
// within `limit` replacements.
std::optional<std::string> replacedLiterally(std::string text, const std::string& pattern,
                                             const std::string& replacement, int limit = 1000) {
  // The search starts at 0 every time, so a replacement longer than the pattern may never finish;
  // the limit turns that case into nullopt.
  for (size_t at; (at = text.find(pattern)) != std::string::npos;) {
    if (--limit < 0) return std::nullopt;
    text.replace(at, pattern.size(), replacement);
  }
  return text;
}

std::string randomText(std::mt19937& random, std::string_view alphabet, size_t maxLength) {
  // The length is drawn uniformly from 0 to maxLength, so empty texts occur, and each byte is
  // drawn uniformly from the alphabet.
  std::string text(std::uniform_int_distribution<size_t>(0, maxLength)(random), ' ');
  for (char& c : text) c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
  return text;
}

// One pass from left to right: what replaceAll does with a replacement at
// least as long as the pattern.
std::string replacedInOnePass(const std::string& text, const std::string& pattern, const std::string& replacement) {
  std::string out;
  size_t start = 0;
  // The search resumes after each match in the input, so inserted text is never searched again:
  // "'it's'" with ' -> '' gives "''it''s''" and stops there.
  for (size_t at; (at = text.find(pattern, start)) != std::string::npos; start = at + pattern.size())
    out += text.substr(start, at - start) + replacement;
  return out + text.substr(start);
}

TEST(ReplaceAll, SameAsReadingTheRuleLiterallyOnRandomTexts) {
  std::mt19937 random(20261214);
  int restarted = 0;
  for (int i = 0; i < 20000; ++i) {
    // The five-byte alphabet makes short patterns match often, including matches that form across
    // the join of a replacement.
    const std::string text = randomText(random, "ab \r\n", 24);
    const std::string pattern = randomText(random, "ab \r\n", 3);
    const std::string replacement = randomText(random, "ab \r\n", 4);
    // Empty patterns are skipped. With one, the literal helper would only reach its limit, and the
    // one-pass helper would find an empty match at the same place for ever.
    if (pattern.empty()) continue;
    std::string expected;
    if (replacement.size() < pattern.size()) {
      const std::optional<std::string> literal = replacedLiterally(text, pattern, replacement);
      // Each shorter replacement removes at least one byte, so a text of at most 24 bytes allows
      // at most 24 replacements, far below the limit of 1000.
      ASSERT_TRUE(literal) << "a shorter replacement always ends";
      expected = *literal;
      ++restarted;
    } else {
      expected = replacedInOnePass(text, pattern, replacement);
    }
    std::string got = text;
    replaceAll(got, pattern, replacement);
    ASSERT_EQ(got, expected) << "text \"" << text << "\" pattern \"" << pattern << "\" replacement \""
                             << replacement << "\"";
  }
  // This makes sure the draws reach the restarting branch often enough to matter.
  EXPECT_GT(restarted, 5000);
}

TEST(ReplaceAll, ResultsGrowNoFasterThanTheText) {
  // Read literally, "ab" -> "bba" doubles the b's for every a before them and
  // "ab" -> "ba" moves every b past every a one step at a time.
  std::string text(100'000, 'a');
  text += "ba";
  for (const auto& [pattern, replacement] : {std::pair{"ab", "bba"}, std::pair{"ab", "ba"},
                                              std::pair{"ba", "aaabbb"}}) {
    std::string got = text;
    replaceAll(got, pattern, replacement);
    EXPECT_LE(got.size(), text.size() + 4) << pattern << " -> " << replacement;
  }
}

TEST(ReplaceAll, NoLongerReplacementWorksInThePlaceOfTheText) {
  std::string text = "a  b   c\r\r\nd" + std::string(100'000, ' ') + "e";
  // The buffer address is kept to show that both calls edit the string in place, since neither
  // replacement is longer than its pattern.
  const char* const buffer = text.data();
  replaceAll(text, "  ", " ");
  replaceAll(text, "\r\n", "\n");
  EXPECT_EQ(text, "a b c\nd e");
  EXPECT_EQ(text.data(), buffer);
}

TEST(Split, EmptyTextAndAdjacentDelimiters) {
  // splitByString gives no piece for an empty text, while splitByChar gives one empty piece. A
  // trailing delimiter gives a trailing empty piece in both.
  EXPECT_TRUE(splitByString("", ";").empty());
  EXPECT_EQ(splitByString("a;;b;", ";"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(splitByString("a[||]b", "[||]"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(splitByString("abc", ";"), (std::vector<std::string>{"abc"}));

  std::vector<std::string> pieces;
  splitByChar(pieces, "", ';');
  EXPECT_EQ(pieces, (std::vector<std::string>{""}));
  splitByChar(pieces, "a;;b;", ';');  // appends
  EXPECT_EQ(pieces, (std::vector<std::string>{"", "a", "", "b", ""}));
}

TEST(Trim, AsciiWhiteSpaceOnly) {
  const std::pair<std::string, std::string> ltrims[] = {
      {" \t\n\v\f\rx ", "x "}, {" \t ", ""}, {"\xC2\xA0x", "\xC2\xA0x"}, {"\x85x", "\x85x"}};
  for (const auto& [in, out] : ltrims) {
    std::string s = in;
    ltrim(s);
    EXPECT_EQ(s, out);
  }
  const std::pair<std::string, std::string> rtrims[] = {
      {" x \t\r\n", " x"}, {"\t\t", ""}, {"x\xC2\xA0", "x\xC2\xA0"}, {"x\x85", "x\x85"}};
  for (const auto& [in, out] : rtrims) {
    std::string s = in;
    rtrim(s);
    EXPECT_EQ(s, out);
  }
}

TEST(CaseChanges, TouchAsciiLettersOnly) {
  EXPECT_EQ(toUpper("ação Ç 1z"), "AçãO Ç 1Z");
  EXPECT_EQ(toLower("AÇÃO z"), "aÇÃo z");
  std::string allBytes;
  // Every byte from 0x80 to 0xFF must come back unchanged, so none of them is taken for a letter.
  for (int b = 128; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
  EXPECT_EQ(toUpper(allBytes), allBytes);
  EXPECT_EQ(toLower(allBytes), allBytes);
}

TEST(Numbers, IsNumberAndParseIntIfDigits) {
  EXPECT_FALSE(isNumber(""));
  EXPECT_FALSE(isNumber("-1"));
  EXPECT_FALSE(isNumber("1.5"));
  EXPECT_FALSE(isNumber(" 1"));
  EXPECT_TRUE(isNumber("007"));

  // out starts at -7, so the cases that must leave it alone can be told apart from a parsed 0.
  // Eleven digits saturate to 2147483647.
  const std::pair<std::string, int32_t> cases[] = {
      {"12ab", 12}, {"ab12", -7}, {"-5", -7}, {" 5", -7}, {"", -7}, {"0", 0},
      {"99999999999", 2147483647}, {"2147483647", 2147483647}};
  for (const auto& [text, expected] : cases) {
    int32_t out = -7;
    parseIntIfDigits(text, out);
    EXPECT_EQ(out, expected) << text;
  }
}

TEST(Numbers, ParseLeadingIntegerReadsLikeStrtol) {
  const std::pair<std::string, std::optional<int32_t>> cases[] = {
      {"12", 12},   {"  -7x", -7},        {"+5", 5},          {"abc", std::nullopt}, {"", std::nullopt},
      {"-", std::nullopt}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
      {"-2147483648", -2147483647 - 1}, {"99999999999", std::nullopt}, {"0/1", 0}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseLeadingInteger(text), expected) << text;
}

TEST(FormatDecimal, RoundsFromTheBinaryValueAndCutsZeroDecimals) {
  // Rounding comes from the stored binary value. 1.005 is stored just below 1.005, so it gives
  // "1.00" and then, with all places zero, "1.0". 0.125 is exact, and its tie gives "0.12".
  const std::tuple<double, int, std::string> cases[] = {
      {2, 2, "2.0"},     {0, 2, "0.0"},       {10, 2, "10.0"},    {2.5, 2, "2.50"},
      {2.05, 2, "2.05"}, {3.999, 2, "4.0"},   {1.004, 2, "1.0"},  {1.006, 2, "1.01"},
      {0.125, 2, "0.12"}, {1.005, 2, "1.0"},  {2.5, 0, "2"},      {3.5, 0, "4"},
      {-0.5, 2, "-0.50"}, {100.0 / 3, 2, "33.33"}, {66.666666, 4, "66.6667"},
  };
  for (const auto& [value, decimals, expected] : cases)
    EXPECT_EQ(formatDecimal(value, decimals), expected) << value;
}

TEST(NormaliseLineEnds, MatchesTheThreeReplacements) {
  EXPECT_EQ(normaliseLineEnds("a\r\nb\rc\nd", "\n"), "a\nb\nc\nd");
  // "\r\r\n" gives one line feed, because the \r\n replacement repeats on the \r\n it forms with
  // the earlier \r, as replaceAll does. Two lone \r give two line feeds.
  EXPECT_EQ(normaliseLineEnds("a\r\r\nb", "\n"), "a\nb");
  EXPECT_EQ(normaliseLineEnds("a\r\rb", "\n"), "a\n\nb");
  EXPECT_EQ(normaliseLineEnds("a\r\nb\rc\nd", ";"), "a;b;c;d");
  EXPECT_EQ(normaliseLineEnds("\r", "<>"), "<>");
  EXPECT_EQ(normaliseLineEnds("", "\n"), "");

  std::string viaReplaceAll = "x\r\r\r\ny\r\rz\n";
  replaceAll(viaReplaceAll, "\r\n", "\n");
  replaceAll(viaReplaceAll, "\r", "\n");
  EXPECT_EQ(normaliseLineEnds("x\r\r\r\ny\r\rz\n", "\n"), viaReplaceAll);

  // Through the rule read literally, on random texts and separators.
  std::mt19937 random(1214);
  const std::string separators[] = {"\n", ";", "", "\r", "\r\n", "<br>"};
  for (int i = 0; i < 5000; ++i) {
    const std::string text = randomText(random, "a\r\n", 16);
    const std::string& separator = separators[i % std::size(separators)];
    // The literal rule: collapse \r\n repeatedly, then turn each lone \r into \n, then swap \n for
    // the separator unless the separator is "\n". The empty, \r and \r\n separators are included
    // on purpose.
    std::string expected = *replacedLiterally(*replacedLiterally(text, "\r\n", "\n"), "\r", "\n");
    if (separator != "\n") expected = replaceCharWithString(expected, '\n', separator);
    ASSERT_EQ(normaliseLineEnds(text, separator), expected) << "text \"" << text << "\" separator \"" << separator << "\"";
  }
}

TEST(ReplaceCharWithString, OnePass) {
  EXPECT_EQ(replaceCharWithString("it's 'x'", '\'', "''"), "it''s ''x''");
  EXPECT_EQ(replaceCharWithString("", 'a', "b"), "");
}

}  // namespace
}  // namespace qm
