/*
 * Tests written answers end to end as the terminal handles them. Each check builds a question from
 * expected lines and points, lets a fresh ExamEngine judge it under the fixture's run settings,
 * and renders the verdict with the terminal layout. The expectations therefore cover scores,
 * earned points and the exact screen and report texts together. Other tests exercise blank
 * collapsing, the order-keeping matcher directly, accent and space folding, quit requests, skipped
 * answers and parsing of a "[W]" question.
 */
#include "session/written_verdict.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_parser.h"
#include "terminal/console_questions.h"
#include "session/exam_engine.h"
#include "terminal/terminal_texts.h"

namespace qm {
namespace {

using Typed = std::vector<std::string>;

// Verdicts as the terminal judges and writes them.
class WrittenAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
  }

  struct Outcome {
    std::string screen, report;
    double earned = 0;
    bool quit = false, right = false, skipped = false;
  };

  // Points default to 20, so a score of S percent earns S/5 points wherever the engine pays a
  // partial answer.
  Outcome check(Typed typed, const WrittenLines& expected, double points = 20) {
    Obj_Block question;
    question.writtenAnswers = expected;
    question.points = static_cast<float>(points);
    const WrittenVerdict verdict = engine().judgeWritten(question, std::move(typed));
    const VerdictTexts texts = writtenVerdictTexts(verdict, kTerminalWrittenLayout);
    return {texts.screen, texts.report, verdict.outcome.earned, verdict.quit, verdict.outcome.right,
            verdict.outcome.skipped};
  }

  RunTiming timing;
  // The run settings the test sets, as main would hand them down.
  RunSettings settings;
  // An engine of the run settings as the test has set them.
  ExamEngine engine() { return {kTerminalPresentation, settings, {}, "", 1, timing}; }
  // The first expected line accepts either alternative; both appear in the key, the second
  // indented under the first.
  const WrittenLines lsThenCd = {{"ls -l", "ls -la"}, {"cd /tmp"}};
};

TEST_F(WrittenAnswersTest, CollapseBlanks) {
  // Runs of blanks, tabs, the other ASCII white space and the Unicode spaces all become one blank,
  // with the ends trimmed. A newline is not collapsed: "ls\t\t-l\n pwd" keeps "\n pwd".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"  ls   -l  ", "ls -l"}, {"a\t b", "a b"}, {"a\tb", "a b"}, {"a\r\v\fb\t", "a b"}, {" \r ", ""},
      {"x", "x"}, {"ls\t\t-l\n pwd", "ls -l\n pwd"},
      {"cd\u00A0/tmp", "cd /tmp"}, {"\u3000ls\u2003 \u202F-l\u00A0", "ls -l"}, {"\u00A0", ""}};
  for (const auto& [in, out] : cases) {
    std::string text = in;
    collapseBlanks(text);
    EXPECT_EQ(text, out) << in;
  }
}

TEST_F(WrittenAnswersTest, WorkedExampleInPractice) {
  // Two expected lines and three typed, two of them matched: R = 100, P = 50*(3-2)/2 = 25, so the
  // score is 75 and the unmatched "pwd" gets the " -> " marker.
  Outcome o = check({"ls  -l", "pwd", "cd /tmp"}, lsThenCd);
  EXPECT_FALSE(o.right);
  EXPECT_EQ(o.screen,
            "\n>>> ls  -l\n -> pwd\n>>> cd /tmp\n"
            "\nAnswer only 75.0% partially right (-25.0% penalties)...\n\n"
            "The correct answer was:\n\n -> ls -l\n    ls -la\n -> cd /tmp\n\n");
  // The report opens with the lines as typed (the double blank kept), and its penalty reads "from
  // penalties" where the screen says "penalties".
  EXPECT_EQ(o.report,
            "\nls  -l\npwd\ncd /tmp\n\n"
            "\n>>> ls  -l\n -> pwd\n>>> cd /tmp\n"
            "\nAnswer only 75.0% partially right (-25.0% from penalties)...\n\n"
            "The correct answer was:\n\n -> ls -l\n    ls -la\n -> cd /tmp\n\n");
  EXPECT_EQ(o.earned, 0);  // practice with retries: asked again instead
}

TEST_F(WrittenAnswersTest, WorkedExampleInExamKeepsTheKeyOffTheScreen) {
  settings.examMode = true;
  // In an exam the same 75 percent of 20 points earns 15. The screen ends with a blank line
  // instead of the key, while the report still holds it.
  Outcome o = check({"ls  -l", "pwd", "cd /tmp"}, lsThenCd);
  EXPECT_DOUBLE_EQ(o.earned, 15);
  EXPECT_EQ(o.screen,
            "\n>>> ls  -l\n -> pwd\n>>> cd /tmp\n"
            "\nAnswer only 75.0% partially right (-25.0% penalties)...\n\n\n");
  EXPECT_NE(o.report.find("The correct answer was:\n\n -> ls -l\n    ls -la\n -> cd /tmp\n\n"), std::string::npos);
}

TEST_F(WrittenAnswersTest, Verdicts) {
  const WrittenLines four = {{"a"}, {"b"}, {"c"}, {"d"}};
  struct Case {
    const char* name;
    Typed typed;
    WrittenLines expected;
    bool retry;
    std::string screenVerdict, reportVerdict;
    double earned;
  };
  // The cases trace the formula as follows. Extra wrong line: 4 of 4 matched with 5 typed gives P
  // = 50*1/4 = 12.5, a score of 87.5 and 17.5 points. Penalties eat all: 1 of 2 matched with 7
  // typed gives a penalty capped at R = 50, a score of 0. Half: 2 of 4 with no extra line gives
  // 50. Nothing expected: the count is 0, so the answer is wrong.
  const Case cases[] = {
      {"extra wrong line", {"a", "b", "c", "d", "x"}, four, false,
       "\nAnswer only 87.50% partially right (-12.50% penalties)...\n\n",
       "\nAnswer only 87.50% partially right (-12.50% from penalties)...\n\n", 17.5},
      {"penalties eat all", {"x1", "a", "x2", "x3", "x4", "x5", "x6"}, {{"a"}, {"b"}}, false,
       "\nSorry, no points due to the 50.0% penalties!!!\n\n",
       "Sorry, no points due to the penalties!!! (50.0% lost)\n\n", 0},
      {"half, no penalty", {"a", "b"}, four, false, "\nAnswer only 50.0% partially right...\n\n",
       "\nAnswer only 50.0% partially right...\n\n", 10},
      {"half with retries", {"a", "b"}, four, true, "\nAnswer only 50.0% partially right...\n\n",
       "\nAnswer only 50.0% partially right...\n\n", 0},
      {"wrong", {"z"}, four, false, "\nWrong Answer!!!\n\n", "Wrong Answer!!!\n\n", 0},
      {"nothing expected", {"z"}, {}, false, "\nWrong Answer!!!\n\n", "Wrong Answer!!!\n\n", 0},
  };
  for (const Case& c : cases) {
    // Set on every case because settings lives in the fixture and keeps the value of the case
    // before.
    settings.retryMode = c.retry;
    Outcome o = check(c.typed, c.expected);
    EXPECT_NE(o.screen.find(c.screenVerdict), std::string::npos) << c.name << "\n" << o.screen;
    EXPECT_NE(o.report.find(c.reportVerdict), std::string::npos) << c.name << "\n" << o.report;
    EXPECT_DOUBLE_EQ(o.earned, c.earned) << c.name;
    EXPECT_FALSE(o.right) << c.name;
    EXPECT_FALSE(o.skipped) << c.name;
  }
}

TEST_F(WrittenAnswersTest, TotallyRightForAnyNumberOfLines) {
  // Trimmed padding never costs anything. A right answer shows no markers and no key on the
  // screen.
  for (int lines : {1, 2, 12}) {
    WrittenLines expected;
    Typed typed;
    for (int i = 0; i < lines; ++i) {
      expected.push_back({"cmd" + std::to_string(i)});
      typed.push_back("  cmd" + std::to_string(i) + " ");
    }
    Outcome o = check(typed, expected);
    EXPECT_TRUE(o.right);
    EXPECT_DOUBLE_EQ(o.earned, 20);
    EXPECT_TRUE(o.screen.ends_with("\nTotally Right Answer! (100%)\n\n")) << o.screen;
    EXPECT_TRUE(o.report.ends_with("Totally Right Answer! (100%)\n\n"));
    EXPECT_EQ(o.screen.find(">>>"), std::string::npos);
    EXPECT_EQ(o.screen.find("The correct answer"), std::string::npos);
  }
}

// Letter case matters; a tab is a blank, as every other white space is.
TEST_F(WrittenAnswersTest, CaseMattersAndATabIsABlank) {
  EXPECT_FALSE(check({"LS -L", "cd /tmp"}, lsThenCd).right);
  // The remaining calls show that any run of tabs and blanks, inside a line or at its ends, counts
  // as one blank.
  EXPECT_TRUE(check({"ls\t-l", "cd /tmp"}, lsThenCd).right);
  EXPECT_TRUE(check({"ls \t -l", "cd\t\t/tmp"}, lsThenCd).right);
  EXPECT_TRUE(check({"\tls -la ", "cd  /tmp"}, lsThenCd).right);
}

TEST_F(WrittenAnswersTest, MatchingKeepsTheOrder) {
  const WrittenLines abc = {{"a"}, {"b"}, {"c"}};
  const Typed typed = {"c", "a", "b", "c"};
  const WrittenLineMatches matches(abc, typed);
  WrittenLineFlags flags;
  EXPECT_EQ(matches.walk(0, flags), 1);
  EXPECT_EQ(matches.walk(1, flags), 3);
  EXPECT_EQ(flags.typedMatched, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(flags.matchedTexts, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(matches.walk(4, flags), 0);

  // The best start wins: c, a, b, c scores 3 of 3 with one line too many.
  Outcome o = check(typed, abc);
  EXPECT_NE(o.screen.find(" -> c\n>>> a\n>>> b\n>>> c\n"), std::string::npos) << o.screen;
  EXPECT_NE(o.screen.find("Answer only 83.33% partially right (-16.67% penalties)"), std::string::npos);
}

// Expected lines come folded from the question file; typed ones as typed.
TEST_F(WrittenAnswersTest, AccentedAnswersAreFoldedForTheCheckOnly) {
  struct Case {
    Typed typed;
    WrittenLines expected;
    bool right;
    std::string display;  // the typed lines as shown and reported
  };
  const Case cases[] = {
      {{"configuração"}, {{"configuracao"}}, true, ""},
      {{"ação"}, {{"acao"}}, true, ""},
      {{"Ñandú"}, {{"Ñandu"}}, true, ""},
      {{"Nandu"}, {{"Ñandu"}}, false, "\n -> Nandu\n"},
      {{"coração", "ação"}, {{"acao"}, {"cao"}}, false, "\n -> coração\n>>> ação\n"},
  };
  for (const Case& c : cases) {
    Outcome o = check(c.typed, c.expected);
    EXPECT_EQ(o.right, c.right) << c.typed[0];
    // The report opens with a line break and then each typed line unchanged, accents and all.
    std::string typedAsReported = "\n";
    for (const std::string& line : c.typed) typedAsReported += line + "\n";
    EXPECT_TRUE(o.report.starts_with(typedAsReported)) << o.report;
    if (!c.right) {
      EXPECT_TRUE(o.screen.starts_with(c.display)) << o.screen;
    }
  }
}

// Word processors and Mac keyboards write other spaces and accents than the
// ones typed; what looks the same is the same answer.
TEST_F(WrittenAnswersTest, AnswersThatLookTheSameAreTheSame) {
  struct Case {
    std::string typed, expected;
    bool right;
  };
  // No-break, thin, narrow and ideographic spaces all match a blank, and a combining tilde matches
  // the precomposed letter. A zero-width space is not a blank, and dropping a blank that the key
  // has makes the answer wrong.
  const Case cases[] = {
      {"cd /tmp", "cd\u00A0/tmp", true},
      {"cd\u00A0/tmp", "cd /tmp", true},
      {"cd\u2009 /tmp\u202F", "cd /tmp", true},
      {"\u3000cd /tmp", "cd  /tmp", true},
      {"São Paulo", "Sa\u0303o Paulo", true},
      {"Sao Paulo", "Sa\u0303o\u00A0Paulo", true},
      {"Sa\u0303o Paulo", "São Paulo", true},
      {"Ñandu", "N\u0303andu", true},
      {"Nandu", "N\u0303andu", false},  // ñ stays a letter of its own
      {"cd/tmp", "cd\u00A0/tmp", false},
      {"cd\u200B/tmp", "cd /tmp", false},  // a zero-width space is no blank
      {"cd\t/tmp", "cd\u00A0/tmp", true},
      {"cd /tmp", "cd\t/tmp", true},
  };
  for (const Case& c : cases) EXPECT_EQ(check({c.typed}, {{c.expected}}).right, c.right) << c.typed << " / " << c.expected;
}

TEST_F(WrittenAnswersTest, QuitRequest) {
  struct Case {
    Typed typed;
    bool quits;
  };
  // A blank first line is dropped before the check, so the pair still quits; a real line before
  // the pair does not.
  const Case cases[] = {
      {{":q!", ":q!"}, true},   {{"  :q!", ":q! "}, true}, {{":q!", ":q!", "more"}, true},
      {{":q!"}, false},         {{":q!", ":q!\n"}, false}, {{"", ":q!", ":q!"}, true},
      {{"x", ":q!", ":q!"}, false},
  };
  for (const Case& c : cases) {
    settings.retryMode = true;
    Outcome o = check(c.typed, lsThenCd);
    EXPECT_EQ(o.quit, c.quits) << c.typed.size();
    // Judging leaves retryMode as the test set it.
    EXPECT_TRUE(settings.retryMode);  // switched off when the run is stopped
    EXPECT_FALSE(o.right);
    if (c.quits) {
      // A quit writes nothing to the screen; the report holds only the typed lines.
      EXPECT_EQ(o.screen, "");
    }
  }
}

TEST_F(WrittenAnswersTest, SkippedAnswers) {
  struct Case {
    const char* name;
    Typed typed;
    bool exam, retry, students;
    std::string screen;
  };
  const std::string key = "The correct answer was:\n\n -> ls -l\n    ls -la\n -> cd /tmp\n\n";
  // Lines of white space only count as nothing typed. The key shows in practice only; an exam with
  // retries promises that the question comes back, and the class-list case hides the key.
  const Case cases[] = {
      {"practice", {}, false, true, false, "Don't you even try?\n\n" + key},
      {"blank lines only", {"", "  ", "\t"}, false, true, false, "Don't you even try?\n\n" + key},
      {"blanks between tabs", {" \t \t "}, false, true, false, "Don't you even try?\n\n" + key},
      {"no-break and wide spaces", {"\u00A0 \u3000", "\u2002"}, false, true, false, "Don't you even try?\n\n" + key},
      {"exam with retries", {}, true, true, false, "Don't you even try? Question moved to the end of the queue...\n\n"},
      {"exam without retries", {}, true, false, false, "Don't you even try?\n\n"},
      {"class list", {}, false, true, true, "Don't you even try?\n\n"},
  };
  for (const Case& c : cases) {
    // run is the fixture's settings under another name, so both names set the same object.
    RunSettings& run = settings;
    run.examMode = c.exam;
    run.retryMode = c.retry;
    settings.studentsFile = c.students ? "class.txt" : "";
    Outcome o = check(c.typed, lsThenCd);
    EXPECT_TRUE(o.skipped) << c.name;
    EXPECT_FALSE(o.right) << c.name;
    EXPECT_EQ(o.screen, c.screen) << c.name;
    EXPECT_EQ(o.earned, 0) << c.name;
  }
}

// A line of white space of any kind is no line, as a line of blanks is: the
// answer is empty. The report keeps it as typed.
TEST_F(WrittenAnswersTest, ALineOfOtherWhiteSpaceIsNoLine) {
  const std::string key = "The correct answer was:\n\n -> ls -l\n    ls -la\n -> cd /tmp\n\n";
  for (const Typed& typed : {Typed{"\r"}, Typed{"\v\f", " \r\t"}}) {
    Outcome o = check(typed, lsThenCd);
    EXPECT_TRUE(o.skipped);
    EXPECT_EQ(o.screen, "Don't you even try?\n\n" + key);
    // Though the answer counts as empty, the report starts with the first line as typed.
    EXPECT_TRUE(o.report.starts_with("\n" + typed[0] + "\n")) << o.report;
  }
}

TEST_F(WrittenAnswersTest, ExpectedLinesWithoutAlternativesAskForNothing) {
  const WrittenLines gapped = {{}, {"foo"}, {}};
  // The empty alternatives ask for nothing: "foo" alone is right and the key lists only foo. With
  // no answerable line at all, the answer is wrong.
  Outcome right = check({"foo"}, gapped);
  EXPECT_TRUE(right.right);
  Outcome wrong = check({"bar"}, gapped);
  EXPECT_NE(wrong.screen.find("The correct answer was:\n\n -> foo\n\n"), std::string::npos) << wrong.screen;
  Outcome skipped = check({}, gapped);
  EXPECT_EQ(skipped.screen, "Don't you even try?\n\nThe correct answer was:\n\n -> foo\n\n");
  Outcome none = check({"foo"}, {{}});
  EXPECT_NE(none.screen.find("Wrong Answer!!!"), std::string::npos);
}

TEST_F(WrittenAnswersTest, ParsedWrittenTagFollowedByALineBreak) {
  // A line break right after "[W]" adds no expected line: "foo" alone is right and earns the
  // question's points.
  const QuestionList questions = readQuestions("[Q]Type it[W]\nfoo[E]", withRunSettings({}, settings)).questions;
  ASSERT_EQ(questions.size(), 1u);
  ExamEngine run(kTerminalPresentation, settings, questions, "", 1, timing);
  const std::optional<ExamTurn> turn = run.next();
  ASSERT_TRUE(turn);
  const TurnResult result = run.answerWritten(*turn, {"foo"});
  EXPECT_TRUE(result.outcome.right);
  EXPECT_DOUBLE_EQ(result.outcome.earned, questions[0]->points);
  EXPECT_EQ(run.tally().right, 1);
}

}  // namespace
}  // namespace qm
