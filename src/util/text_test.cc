#include "util/text.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct ReplaceCase {
  std::string text, pattern, replacement, expected;
};

TEST(ReplaceAll, RestartsFromTheStartAfterEveryReplacement) {
  const ReplaceCase cases[] = {
      {"a     b", "  ", " ", "a b"},                  // a run of five blanks collapses to one
      {"x\r\r\nY", "\r\n", "\n", "x\nY"},             // "\r\r\n" becomes one line feed
      {"aab", "ab", "ba", "baa"},                     // cascades move leftwards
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
  std::string text(4'000'000, ' ');
  replaceAll(text, "  ", " ");
  EXPECT_EQ(text, " ");
}

TEST(Split, EmptyTextAndAdjacentDelimiters) {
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
  EXPECT_EQ(normaliseLineEnds("a\r\r\nb", "\n"), "a\nb");
  EXPECT_EQ(normaliseLineEnds("a\r\rb", "\n"), "a\n\nb");
  EXPECT_EQ(normaliseLineEnds("a\r\nb\rc\nd", ";"), "a;b;c;d");
  EXPECT_EQ(normaliseLineEnds("\r", "<>"), "<>");
  EXPECT_EQ(normaliseLineEnds("", "\n"), "");

  std::string viaReplaceAll = "x\r\r\r\ny\r\rz\n";
  replaceAll(viaReplaceAll, "\r\n", "\n");
  replaceAll(viaReplaceAll, "\r", "\n");
  EXPECT_EQ(normaliseLineEnds("x\r\r\r\ny\r\rz\n", "\n"), viaReplaceAll);
}

TEST(ReplaceCharWithString, OnePass) {
  EXPECT_EQ(replaceCharWithString("it's 'x'", '\'', "''"), "it''s ''x''");
  EXPECT_EQ(replaceCharWithString("", 'a', "b"), "");
}

}  // namespace
}  // namespace qm
