/*
 * Tests the terminal's question pages and choice verdicts by going through the engine, and
 * compares whole strings, ANSI colour codes included. The fixture holds the run settings, the
 * clocks that seed shuffles and a sample question. page() draws the options the engine would show
 * with shownOptions and renders them with questionPage. judge() gives the question 25 points, has
 * a fresh engine judge the chosen option and renders the terminal's screen and report texts.
 * engine() builds a new engine on each call, so settings a test changes before calling page() or
 * judge() take effect there.
 */
#include "terminal/terminal_texts.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "questions/config_section.h"
#include "terminal/console_questions.h"
#include "session/choice_verdict_texts.h"
#include "session/exam_engine.h"
#include "session/turn_texts.h"
#include "support/test_questions.h"
#include "util/clock_seeded_shuffle.h"

namespace qm {
namespace {

using qmtest::choiceQuestion;

class TerminalTextsTest : public ::testing::Test {
 protected:
  // Resets the settings to their defaults before each test, then turns option shuffling off so
  // that pages keep a fixed order; only the shuffle tests turn it back on.
  void SetUp() override {
    initGlobalState();
    settings = RunSettings{};
    settings.shuffleOptions = false;
  }
  // The run settings the test sets, as main would hand them down.
  RunSettings settings;

  // What a test checks of one verdict. listed is the inverse of the outcome's withoutOptions flag;
  // the other fields copy the rendered texts and the outcome's fields.
  struct Outcome {
    bool listed = false;
    std::string screen, report;
    double earned = 0;
    bool right = false, skipped = false;
  };

  // Option number `chosen` (from 1, as the student's key gives it) of a
  // question worth 25 points.
  Outcome judge(const std::shared_ptr<Obj_Block>& q, const std::vector<std::string>& options, int32_t chosen) {
    // A fixed 25 points lets TerminalVerdicts expect earned to be exactly 25 for a right answer
    // and 0 otherwise.
    q->points = 25;
    // Converts the 1-based key to an index: 2 becomes 1, and 0 becomes -1. The cases judged with
    // chosen 0 come out skipped, and so does 7 against three options.
    const ChoiceVerdict verdict = engine().judgeChoice(*q, options, chosen - 1);
    const VerdictTexts texts = terminalChoiceTexts(verdict, *q, settings.mentalMode, settings.terminalEntryOne);
    return {!verdict.outcome.withoutOptions, texts.screen, texts.report, verdict.outcome.earned,
            verdict.outcome.right, verdict.outcome.skipped};
  }

  // The page of `q` with the options the engine shows, which go to `options`;
  // a shuffle is seeded from `clocks`.
  std::string page(std::vector<std::string>& options, const Obj_Block& q) {
    // Overwrites `options` with the shown texts, which judge() is then handed in the same order.
    // With shuffling on, the order comes from `clocks`.
    options = shownOptions(q, settings.shuffleOptions, clocks).texts;
    return questionPage(q, options, settings.mentalMode, settings.terminalEntryOne);
  }

  // The shuffle test replaces shuffleNanoseconds with a constant, so every shuffle in a round gets
  // the same seed.
  Clocks clocks = systemClocks();
  RunTiming timing;
  // An engine of the run settings as the test has set them.
  ExamEngine engine() { return {kTerminalPresentation, settings, {}, "", 1, timing}; }
  // Paris is right; Rome and Oslo are wrong. The verdict tests use `shuffled`, which puts Paris
  // second: key 2 is right and key 1 picks Rome.
  const std::shared_ptr<Obj_Block> capital = choiceQuestion("Capital?", {"Paris"}, {"Rome", "Oslo"});
  const std::vector<std::string> shuffled = {"Rome", "Paris", "Oslo"};
};

// Without shuffling, the right options come first and the wrong ones follow, each numbered from 1
// with ". ".
TEST_F(TerminalTextsTest, BuildListsRightThenWrongWithoutShuffle) {
  std::vector<std::string> options;
  std::string text;
  text += page(options, *choiceQuestion("Capital of France?", {"Paris", "Lyon"}, {"Rome", "Oslo"}));
  EXPECT_EQ(options, (std::vector<std::string>{"Paris", "Lyon", "Rome", "Oslo"}));
  EXPECT_EQ(text, "Capital of France?\n\n1. Paris\n2. Lyon\n3. Rome\n4. Oslo\n");
}

// "[Q]Port?[0]21[1]22[0]23[1]twenty-two" as the parser reads it.
std::shared_ptr<Obj_Block> portQuestion() {
  auto q = choiceQuestion("Port?", {"22", "twenty-two"}, {"21", "23"});
  // Marks the 2nd and 4th options in the file's order as right. When the options are not shuffled,
  // the page follows this order instead of listing right options first.
  q->rightInFileOrder = {false, true, false, true};
  return q;
}

TEST_F(TerminalTextsTest, WithoutShufflingTheOptionsKeepTheFileOrder) {
  // Mental mode replaces each option's number with one leading space.
  for (const bool mental : {false, true}) {
    settings.mentalMode = mental;
    std::vector<std::string> options;
    std::string text;
    text += page(options, *portQuestion());
    EXPECT_EQ(options, (std::vector<std::string>{"21", "22", "23", "twenty-two"}));
    EXPECT_EQ(text, mental ? "Port?\n\n 21\n 22\n 23\n twenty-two\n"
                           : "Port?\n\n1. 21\n2. 22\n3. 23\n4. twenty-two\n");
  }
}

// A given seed shuffles the options as it always did: right ones, then wrong
// ones, then the shuffle.
TEST_F(TerminalTextsTest, ShufflingStartsFromRightThenWrong) {
  settings.shuffleOptions = true;
  // For each clock, `expected` is shuffled with the same constant seed, starting from
  // right-then-wrong, so the page's order must match it exactly.
  for (const uint64_t clock : {uint64_t{1}, uint64_t{123456789}, uint64_t{987654321987}}) {
    clocks.shuffleNanoseconds = [clock] { return clock; };
    std::vector<std::string> expected = {"22", "twenty-two", "21", "23"};
    clockSeededShuffle(expected, clocks);
    std::vector<std::string> options;
    std::string text;
    text += page(options, *portQuestion());
    EXPECT_EQ(options, expected) << clock;
  }
}

// Right options only, so nothing is shuffled: each of the five rounds returns the options
// unchanged, and the page lists none of them.
TEST_F(TerminalTextsTest, BuildShufflesOnlyWithWrongOptions) {
  settings.shuffleOptions = true;
  std::vector<std::string> rights = {"a", "b", "c", "d", "e", "f", "g", "h"};
  for (int i = 0; i < 5; ++i) {
    std::vector<std::string> options;
    std::string text;
    text += page(options, *choiceQuestion("Flash", rights, {}));
    EXPECT_EQ(options, rights);
    EXPECT_EQ(text, "Flash\n\n");  // a flash card lists no options
  }
}

TEST_F(TerminalTextsTest, BuildLineEndsByModeAndKind) {
  struct Case {
    bool mental, checkWritten, hasWritten;
    std::string after;
  };
  // Only the mental-mode question that has written lines but no checkWritten ends its page with a
  // single newline; every other case ends with two.
  const Case cases[] = {
      {false, false, false, "\n\n"},
      {true, false, false, "\n\n"},
      {false, true, true, "\n\n"},
      {true, false, true, "\n"},
  };
  for (const Case& c : cases) {
    settings.mentalMode = c.mental;
    auto q = choiceQuestion("Q", {}, {});
    q->checkWritten = c.checkWritten;
    q->hasWritten = c.hasWritten;
    std::vector<std::string> options;
    std::string text;
    text += page(options, *q);
    EXPECT_EQ(text, "Q" + c.after) << c.mental << c.checkWritten << c.hasWritten;
  }
}

TEST_F(TerminalTextsTest, BuildInMentalModeHasNoNumbersAndHonoursTheTerminalEntry) {
  settings.mentalMode = true;
  std::vector<std::string> options;
  std::string text;
  text += page(options, *capital);
  EXPECT_EQ(text, "Capital?\n\n Paris\n Rome\n Oslo\n");

  // In mental mode this setting adds one blank line before the options. The card that follows,
  // which has no wrong options, is unaffected.
  settings.terminalEntryOne = true;  // the file's block: "--terminal=1"
  text.clear();
  options.clear();
  text += page(options, *capital);
  EXPECT_EQ(text, "Capital?\n\n\n Paris\n Rome\n Oslo\n");
  text.clear();
  options.clear();
  text += page(options, *choiceQuestion("Card", {"x"}, {}));
  EXPECT_EQ(text, "Card\n\n");
}

TEST_F(TerminalTextsTest, TerminalVerdicts) {
  struct Case {
    const char* name;
    int32_t chosen;
    bool retry;
    std::string verdict;
    bool right, skipped;
  };
  // The right option is bracketed in every case. A wrong pick is flagged in red and followed by
  // one more blank line before the verdict. A number beyond the options counts as skipped and,
  // with retries on, promises a requeue; chosen 0 with retries off is skipped without that
  // promise.
  const Case cases[] = {
      {"right", 2, true, "Capital?\n\n1. Rome\n2.[Paris]\n3. Oslo\n\nRight Answer!!!\n\n", true, false},
      {"wrong", 1, true, "Capital?\n\n1. Rome \033[31mWrong!\033[0m\n2.[Paris]\n3. Oslo\n\n\nWrong Answer!!!\n\n",
       false, false},
      {"unlisted number", 7, true,
       "Capital?\n\n1. Rome\n2.[Paris]\n3. Oslo\n\nDon't you even try? Question moved to the end of the queue...\n\n",
       false, true},
      {"no choice, retries off", 0, false, "Capital?\n\n1. Rome\n2.[Paris]\n3. Oslo\n\nDon't you even try?\n\n", false,
       true},
  };
  for (const Case& c : cases) {
    settings.retryMode = c.retry;
    Outcome o = judge(capital, shuffled, c.chosen);
    EXPECT_TRUE(o.listed) << c.name;
    EXPECT_EQ(o.screen, c.verdict) << c.name;
    // The report is the screen text with two newlines in front of it.
    EXPECT_EQ(o.report, "\n\n" + c.verdict) << c.name;
    EXPECT_EQ(o.right, c.right) << c.name;
    EXPECT_EQ(o.skipped, c.skipped) << c.name;
    EXPECT_EQ(o.earned, c.right ? 25.0 : 0.0) << c.name;
  }
}

// In exam mode, a missed right option loses its brackets on the screen but keeps them in the
// report. An option the student chose keeps its brackets on both.
TEST_F(TerminalTextsTest, ExamModeHidesAMissedRightOptionOnScreenOnly) {
  settings.examMode = true;
  Outcome o = judge(capital, shuffled, 1);
  const std::string rest = "\n3. Oslo\n\n\nWrong Answer!!!\n\n";
  EXPECT_EQ(o.screen, "Capital?\n\n1. Rome \033[31mWrong!\033[0m\n2. Paris" + rest);
  EXPECT_EQ(o.report, "\n\nCapital?\n\n1. Rome \033[31mWrong!\033[0m\n2.[Paris]" + rest);

  Outcome chosen = judge(capital, shuffled, 2);
  EXPECT_EQ(chosen.screen, "Capital?\n\n1. Rome\n2.[Paris]\n3. Oslo\n\nRight Answer!!!\n\n");
}

// "yes" is both a right and a wrong text. Both copies are bracketed, and picking the second one
// (key 3) is judged right.
TEST_F(TerminalTextsTest, TextThatIsBothRightAndWrongIsRight) {
  auto q = choiceQuestion("Both?", {"yes"}, {"yes", "no"});
  Outcome o = judge(q, {"no", "yes", "yes"}, 3);
  EXPECT_TRUE(o.right);
  EXPECT_EQ(o.screen, "Both?\n\n1. no\n2.[yes]\n3.[yes]\n\nRight Answer!!!\n\n");
}

TEST_F(TerminalTextsTest, FlashCards) {
  auto card = choiceQuestion("Say hi", {"hi"}, {});
  // What the screen and the report each have of their own, then what both
  // show.
  struct Case {
    const char* name;
    bool exam, students;
    int32_t chosen;
    std::string screen, shared, report;
    bool right;
  };
  // The answer shows unnumbered: there was nothing to choose from. Where
  // the screen may not show it, it shows nothing in its place.
  const Case cases[] = {
      {"practice, right", false, false, 1, "", "Say hi\n\nThe correct answer was:\n\nhi\n\nRight Answer!!!\n\n",
       "\n\n", true},
      // Never queued again, so the skip does not promise a retry.
      {"practice, skipped", false, false, 5, "", "Say hi\n\nThe correct answer was:\n\nhi\n\nDon't you even try?\n\n",
       "\n\n", false},
      {"exam", true, false, 1, "Say hi\n\n", "\nRight Answer!!!\n\n",
       "\n\nSay hi\n\nThe correct answer was:\n\nhi\n", true},
      {"class list", false, true, 0, "Say hi\n\n", "\nDon't you even try?\n\n",
       "\n\nSay hi\n\nThe correct answer was:\n\nhi\n", false},
  };
  for (const Case& c : cases) {
    settings.examMode = c.exam;
    // Any non-empty students file name counts as having a class list.
    settings.studentsFile = c.students ? "class.txt" : "";
    Outcome o = judge(card, {"hi"}, c.chosen);
    EXPECT_EQ(o.screen, c.screen + c.shared) << c.name;
    EXPECT_EQ(o.report, c.report + c.shared) << c.name;
    EXPECT_EQ(o.right, c.right) << c.name;
    EXPECT_EQ(o.skipped, !c.right) << c.name;
  }
}

TEST_F(TerminalTextsTest, MentalModeCardsHaveNoNumbersAndNoVerdict) {
  RunSettings& run = settings;
  run.mentalMode = true;
  run.retryMode = false;
  // With mental mode on and retries off, picking Rome prints no verdict line and is neither right
  // nor skipped. Key 0 is skipped but gives the same screen.
  Outcome o = judge(capital, shuffled, 1);
  EXPECT_EQ(o.screen, "Capital?\n\n Rome\n[Paris]\n Oslo\n\n");
  EXPECT_EQ(o.report, "\n\n" + o.screen);
  EXPECT_FALSE(o.right);
  EXPECT_FALSE(o.skipped);
  Outcome none = judge(capital, shuffled, 0);
  EXPECT_TRUE(none.skipped);
  EXPECT_EQ(none.screen, o.screen);
}

TEST_F(TerminalTextsTest, MentalModeWrittenCardShowsQuestionAndKey) {
  RunSettings& run = settings;
  run.mentalMode = true;
  auto q = choiceQuestion("List files", {}, {});
  q->hasWritten = true;
  q->writtenAnswers = {{"ls", "dir"}};
  // Expected lines are shown as the question, a blank line, then the first answer after "-> " and
  // each further answer indented to match.
  EXPECT_EQ(cardAnswer(*q, true), "List files\n\n-> ls\n   dir\n\n\n");
  // With no options to list, the screen stays empty and the report holds only its two leading
  // newlines.
  Outcome o = judge(q, {}, 0);
  EXPECT_FALSE(o.listed);
  EXPECT_EQ(o.screen, "");
  EXPECT_EQ(o.report, "\n\n");
}

// An information page asks nothing: its page again, named as information.
TEST_F(TerminalTextsTest, AnInformationPageIsRead) {
  // The information page repeats its text, adds a note that there is nothing to answer, and leaves
  // the same report prefix.
  const VerdictTexts texts = terminalInformationTexts(*choiceQuestion("Just read this", {}, {}));
  EXPECT_EQ(texts.screen, "Just read this\n\nInformation page: nothing to answer...\n\n");
  EXPECT_EQ(texts.report, "\n\n" + texts.screen);
}

// The verdict numbers the options as the page showed them, one by one.
// (A file's option of blanks only is no option: the parser drops it.)
TEST_F(TerminalTextsTest, OptionsAreNumberedAsThePageShowedThem) {
  const auto q = choiceQuestion("Q", {"a"}, {"", "b"});
  // An empty option is still numbered, as "1. " with its trailing space, so key 2 picks "a".
  EXPECT_EQ(questionPage(*q, {"", "a", "b"}, false, false), "Q\n\n1. \n2. a\n3. b\n");
  Outcome o = judge(q, {"", "a", "b"}, 2);
  EXPECT_EQ(o.screen, "Q\n\n1. \n2.[a]\n3. b\n\nRight Answer!!!\n\n");
}

}  // namespace
}  // namespace qm
