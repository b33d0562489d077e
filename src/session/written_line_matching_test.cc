#include "session/written_line_matching.h"

#include <gtest/gtest.h>

#include <random>

#include "util/accents.h"

namespace qm {
namespace {

using Typed = std::vector<std::string>;

// The matching as first defined: every comparison reduces both lines again,
// and every start index is walked on its own.
struct Reference {
  const WrittenLines& expected;
  const Typed& typed;

  static std::string reduced(std::string text) {
    stripAccents(text);
    collapseBlanks(text);
    return text;
  }

  bool matches(const std::string& line, const std::vector<std::string>& alternatives) const {
    for (const std::string& alternative : alternatives)
      if (reduced(alternative) == reduced(line)) return true;
    return false;
  }

  int32_t walk(int32_t start, WrittenLineFlags& flags) const {
    flags.expectedMatched.assign(expected.size(), false);
    flags.typedMatched.assign(typed.size(), false);
    flags.matchedTexts.assign(expected.size(), "");
    if (start < 0 || static_cast<size_t>(start) >= typed.size()) return 0;
    int32_t count = 0;
    size_t next = 0;
    for (size_t t = static_cast<size_t>(start); t < typed.size() && next < expected.size(); ++t) {
      for (size_t e = next; e < expected.size(); ++e) {
        if (!matches(typed[t], expected[e])) continue;
        flags.typedMatched[t] = flags.expectedMatched[e] = true;
        flags.matchedTexts[e] = typed[t];
        ++count;
        next = e + 1;
        break;
      }
    }
    return count;
  }

  int32_t bestStart() const {
    int32_t best = 0, bestCount = 0;
    WrittenLineFlags flags;
    for (int32_t start = 0; start < static_cast<int32_t>(typed.size()); ++start) {
      const int32_t count = walk(start, flags);
      if (count > bestCount) {
        bestCount = count;
        best = start;
      }
    }
    return best;
  }
};

void expectSameFlags(const WrittenLineFlags& got, const WrittenLineFlags& want, const std::string& where) {
  EXPECT_EQ(got.expectedMatched, want.expectedMatched) << where;
  EXPECT_EQ(got.typedMatched, want.typedMatched) << where;
  EXPECT_EQ(got.matchedTexts, want.matchedTexts) << where;
}

class WrittenLineMatchingTest : public ::testing::Test {
 protected:
  void SetUp() override { initAccentFoldingMap(); }
};

TEST_F(WrittenLineMatchingTest, AgreesWithTheDefinitionOnRandomAnswers) {
  // Few distinct texts, so that lines repeat and ties are common; some read
  // the same once blanks are collapsed or accents folded.
  const std::vector<std::string> texts = {"a", "b", "c", " a  ", "b  c", "b c", "ç", "c\t", "ação", "acao", ""};
  std::mt19937 random(20240611);
  const auto pick = [&](size_t below) { return std::uniform_int_distribution<size_t>(0, below - 1)(random); };
  for (int round = 0; round < 3000; ++round) {
    WrittenLines expected(pick(7));
    for (auto& line : expected) {
      line.resize(pick(4));
      for (std::string& alternative : line) alternative = texts[pick(texts.size() - 1)];
    }
    Typed typed(pick(9));
    for (std::string& line : typed) line = texts[pick(texts.size())];

    const Reference reference{expected, typed};
    const WrittenLineMatches matches(expected, typed);
    const std::string where = "round " + std::to_string(round);
    const std::vector<int32_t> counts = matches.matchCountsFromEachStart();
    ASSERT_EQ(counts.size(), typed.size()) << where;
    WrittenLineFlags got, want;
    for (int32_t start = -1; start <= static_cast<int32_t>(typed.size()); ++start) {
      const int32_t count = reference.walk(start, want);
      EXPECT_EQ(matches.walk(start, got), count) << where << " start " << start;
      expectSameFlags(got, want, where + " start " + std::to_string(start));
      if (start >= 0 && start < static_cast<int32_t>(typed.size())) {
        EXPECT_EQ(counts[start], count) << where;
      }
    }
    EXPECT_EQ(matches.bestStart(), reference.bestStart()) << where;
  }
}

TEST_F(WrittenLineMatchingTest, TiesGoToTheLowestStart) {
  const WrittenLines expected = {{"a"}, {"b"}};
  struct Case {
    Typed typed;
    int32_t best;
  };
  const Case cases[] = {
      {{"a", "x", "a", "b"}, 0}, {{"b", "a", "b"}, 1}, {{"x", "y"}, 0}, {{}, 0}, {{"b", "b", "a"}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(WrittenLineMatches(expected, c.typed).bestStart(), c.best) << c.typed.size();
}

TEST_F(WrittenLineMatchingTest, LinesAreComparedWithAccentsFolded) {
  const WrittenLines expected = {{"configuracao"}, {"Ñandu"}, {"ls  -l"}};
  const Typed typed = {"configuração", "Ñandú", " ls -l", "Nandu", "LS -L"};
  const WrittenLineMatches matches(expected, typed);
  EXPECT_TRUE(matches.matches(0, 0));
  EXPECT_TRUE(matches.matches(1, 1));
  EXPECT_TRUE(matches.matches(2, 2));
  EXPECT_FALSE(matches.matches(3, 1));  // ñ is no accented letter of the table
  EXPECT_FALSE(matches.matches(4, 2));
  WrittenLineFlags flags;
  EXPECT_EQ(matches.walk(0, flags), 3);
  EXPECT_EQ(flags.matchedTexts, (Typed{"configuração", "Ñandú", " ls -l"}));
}

// The file's expected lines are folded once when the file is loaded and
// again here; a line typed in the terminal arrives as typed, one typed in the
// window folded already. Each is right when it is what the file writes,
// marks on marks too.
TEST_F(WrittenLineMatchingTest, ALineTypedAsTheFileWritesItMatchesHoweverOftenItWasFolded) {
  for (const std::string written : {"\u00ea\u0304", "\u00e9\u0301", "a\u0303\u0301 S\u00e3o", "\u1ebd\u0303"}) {
    std::string loaded = written;
    stripAccents(loaded);
    std::string fromTheWindow = written;
    stripAccents(fromTheWindow);
    const WrittenLines expected = {{loaded}};
    const Typed typed = {written, fromTheWindow};
    const WrittenLineMatches matches(expected, typed);
    EXPECT_TRUE(matches.matches(0, 0)) << written;
    EXPECT_TRUE(matches.matches(1, 0)) << written;
  }
}

// The window's typed answer: runs of blanks shortened, the ends trimmed,
// a Unicode space inside kept as typed.
TEST(TidyTypedAnswerTest, KeepsTheSpacesTypedInsideALine) {
  const struct {
    const char* typed;
    const char* handedIn;
  } cases[] = {
      {"  ls   -l  ", "ls -l"},
      {"ls\u00a0-l", "ls\u00a0-l"},
      {"ls \u00a0 -l", "ls \u00a0 -l"},
      {"\u00a0ls -l\u2003", "ls -l"},
      {"ls\n\n  pwd", "ls\n\n pwd"},
      {"\tcd\t", "cd"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.typed;
    tidyTypedAnswer(text);
    EXPECT_EQ(text, c.handedIn) << c.typed;
  }
}

}  // namespace
}  // namespace qm
