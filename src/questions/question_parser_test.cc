/*
 * Checks the tag scanner against what a loaded file must give back. Each scan test first resets
 * the global state with startClean. parse then appends "[E]" and turns a RunSettings into options
 * as the session does. Each question that comes back is compared field by field with an
 * ExpectedQuestion, and the trace is compared whole, rebuilt from the case's tags, the section
 * title, the count of questions and the points line. Further tests cover the section in the
 * "Quizz: " line, the trace cut in the window, a leading [CONFIG] block, how the written lines
 * grow, the file order of many options, and how "[P]" texts are read.
 */
#include "questions/question_parser.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_list.h"
#include "util/text.h"

namespace qm {
namespace {

using Lines = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// The defaults describe a question that asks nothing written and lists no option, image,
// information or link; points is 100 because a lone question that asks something takes the whole
// share.
struct ExpectedQuestion {
  std::string text;
  Texts right = {};
  Texts wrong = {};
  Lines written = {};
  bool hasWritten = false;
  bool checkWritten = false;
  float points = 100;
  std::string image = "";
  std::string info = "";
  std::string link = "";
  Texts inFileOrder = {};  // when the options do not come right ones first
};

// A question with the one right option "y" and `points` once shared out.
ExpectedQuestion answered(std::string text, float points) {
  // A question that asks something and has no "[P]" of its own gets the share worked out from the
  // other questions, so the caller passes that number.
  return {.text = std::move(text), .right = {"y"}, .points = points};
}

// One row of the table: the trace here holds only the tag marks, and the loop adds "Loading...\n"
// before them and the "\n\nQuizz: " line after them.
struct ParserCase {
  std::string name;
  std::string text;  // "[E]" is appended, as the session does
  std::vector<ExpectedQuestion> questions;
  std::string trace;
  struct {
    std::string sectionTitle = "";
    std::string examAuthor = "";
    int32_t startAt = 1;
    int32_t stopAt = 99999;
    bool mentalMode = false;
    // Empty when the "[P]" points add up to 100 or less, since the scan then writes nothing after
    // the "Quizz: " line.
    std::string pointsLine = "";  // follows the "Quizz: " line
  } more = {};
};

// Puts the global state back to its start before a scan, so one case's scan cannot change the next
// one's result.
void startClean() { initGlobalState(); }

// Runs the scan as the session does, under `run`, its trace after
// "Loading...\n" as the introduction shows it.
ParsedQuestions parse(const std::string& text, const RunSettings& run = {}) {
  // Starts from the default ParseOptions, so only the range and modes that withRunSettings copies
  // from `run` differ between the cases.
  ParsedQuestions parsed = readQuestions(text + "[E]", withRunSettings({}, run));
  parsed.trace = "Loading...\n" + parsed.trace;
  return parsed;
}

// Checks every field the scan fills, then the options as optionsInFileOrder rebuilds them from the
// right and wrong lists and their flags.
void expectQuestion(const Obj_Block& actual, const ExpectedQuestion& expected) {
  EXPECT_EQ(actual.text, expected.text);
  EXPECT_EQ(actual.rightOptions, expected.right);
  EXPECT_EQ(actual.wrongOptions, expected.wrong);
  EXPECT_EQ(actual.writtenAnswers, expected.written);
  EXPECT_EQ(actual.hasWritten, expected.hasWritten);
  EXPECT_EQ(actual.checkWritten, expected.checkWritten);
  EXPECT_FLOAT_EQ(actual.points, expected.points);
  EXPECT_EQ(actual.image, expected.image);
  EXPECT_EQ(actual.info, expected.info);
  EXPECT_EQ(actual.link, expected.link);
  Texts inFileOrder = expected.inFileOrder;
  // With no file order given, the file is taken to list the right options before the wrong ones,
  // as most cases do.
  if (inFileOrder.empty()) {
    inFileOrder = expected.right;
    inFileOrder.insert(inFileOrder.end(), expected.wrong.begin(), expected.wrong.end());
  }
  EXPECT_EQ(optionsInFileOrder(actual), inFileOrder);
  // The flags must cover every option, right and wrong, not only the ones read back.
  EXPECT_EQ(actual.rightInFileOrder.size(), inFileOrder.size());
}

TEST(QuestionParser, ReadsTheTagLanguage) {
  // Points are shared as follows. In "points shared out", "a" keeps its 40, and the 60 left of 100
  // go to the four questions without "[P]", 15 each. In "[P] texts", "a" keeps 12.5 and "c" keeps
  // 1, since "1,5" reads as 1. "b" (inf), "d" (negative) and "e" (no number) share the 86.5 left,
  // each getting 86.5/3. Questions without options or a checked written answer keep 0 and take no
  // part of the share.
  const ParserCase cases[] = {
      {"multiple choice", "[Q]What is 2+2?\n[1]4\n[0]5\n[0]22\n",
       {{.text = "What is 2+2?", .right = {"4"}, .wrong = {"5", "22"}}}, "[Q][0][0][0][E]"},
      {"options in the order of the file", "[Q]Port?\n[0]21\n[1]22\n[0]23\n[1]twenty-two\n",
       {{.text = "Port?", .right = {"22", "twenty-two"}, .wrong = {"21", "23"},
         .inFileOrder = {"21", "22", "23", "twenty-two"}}},
       "[Q][0][0][0][0][E]"},
      {"option lines are joined", "[Q]Pick one[1]first\nline", {{.text = "Pick one", .right = {"firstline"}}},
       "[Q][0][E]"},
      {"written alternatives", "[Q]Name two[W]ls -l[||] ls -la \ndir",
       {{.text = "Name two", .written = {{"ls -l", "ls -la"}, {"dir"}}, .hasWritten = true, .checkWritten = true}},
       "[Q][0][E]"},
      {"written answer in mental mode", "[Q]Name two[W]ls -l[||] ls -la \ndir",
       {{.text = "Name two", .written = {{"ls -l", "ls -la"}, {"dir"}}, .hasWritten = true}},
       "[Q][0][E]",
       {.mentalMode = true}},
      {"leading line break makes an empty line", "[Q]Type it[W]\nfoo\n",
       {{.text = "Type it", .written = {{}, {"foo"}}, .hasWritten = true, .checkWritten = true}}, "[Q][0][E]"},
      {"a second [W] keeps the first one's last line break", "[Q]Two parts[W]a\n[W]b",
       {{.text = "Two parts", .written = {{"a"}, {}, {"b"}}, .hasWritten = true, .checkWritten = true}},
       "[Q][0][0][E]"},
      {"empty alternatives are dropped", "[Q]q[W][||] a [||][||]\n[||]",
       {{.text = "q", .written = {{"a"}, {}}, .hasWritten = true, .checkWritten = true}}, "[Q][0][E]"},
      {"[W] without a text", "[Q]q[W]  \n[1]y",
       {{.text = "q", .right = {"y"}, .hasWritten = true, .checkWritten = true}}, "[Q][0][0][E]"},
      {"Unicode spaces around written alternatives", "[Q]Go\r\n[W]\u00A0cd\u00A0/tmp\u00A0[||]\u3000cd /tmp\r\n\u00A0\r\n",
       {{.text = "Go", .written = {{"cd\u00A0/tmp", "cd /tmp"}, {}}, .hasWritten = true, .checkWritten = true}},
       "[Q][0][E]"},
      {"[W] of Unicode spaces only", "[Q]q[W]\u00A0\u2003\n[1]y",
       {{.text = "q", .right = {"y"}, .hasWritten = true, .checkWritten = true}}, "[Q][0][0][E]"},
      {"unknown words stay in the text", "[Q]See a[i] here, ] [] [CONFIG] [w][1]yes",
       {{.text = "See a[i] here, ] [] [CONFIG] [w]", .right = {"yes"}}}, "[Q][0][E]"},
      {"an unclosed [ swallows the next tag", "[Q]An opening [ bracket[1]yes[0]no",
       {{.text = "An opening [ bracket[1]yes", .wrong = {"no"}}}, "[Q][0][E]"},
      {"an open [ at the end keeps the last option", "[Q]Pick[1]a[b", {{.text = "Pick", .right = {"a[b"}}},
       "[Q][0][E]"},
      {"an open [ at the end keeps the written answer", "[Q]Type[W]echo $[\n",
       {{.text = "Type", .written = {{"echo $["}}, .hasWritten = true, .checkWritten = true}}, "[Q][0][E]"},
      {"an open [ at the end keeps the question text", "[Q]Why [not", {{.text = "Why [not", .points = 0}},
       "[Q][E]"},
      {"an open [ swallowing a tag near the end", "[Q]q[1]x [ y[0]z", {{.text = "q", .right = {"x [ y[0]z"}}},
       "[Q][0][E]"},
      {"a section before the first question is lost", "[S]Title\n[Q]q[1]a",
       {{.text = "q", .right = {"a"}}}, "[S][Q][0][E]"},
      {"a section between questions names the exam, in neither question", "[Q]one[S]Part B[Q]two",
       {{.text = "one", .points = 0}, {.text = "two", .points = 0}}, "[Q][S][Q][E]",
       {.sectionTitle = "Part B"}},
      {"the author needs a question first", "[A]Ana[S]Intro[Q]q[A] Bob ", {{.text = "q", .points = 0}},
       "[A][S][Q][A][E]", {.examAuthor = "Bob"}},
      {"text before the first tag and after [E] mid-file", "junk ]\n[Q]a[E]ignored[Q]b",
       {{.text = "a", .points = 0}, {.text = "b", .points = 0}}, "[Q][E][Q][E]"},
      {"further tags, [T] and [D] read and left out",
       "[Q]q[I]info\nmore\n[L] http://x/ [T]tee\nline[D]d\ne\n[F]img.png\n",
       {{.text = "q", .points = 0, .image = "img.png", .info = "info\nmore", .link = "http://x/"}},
       "[Q][I][L][T][D][F][E]"},
      {"[F] without a text names no image", "[Q]q[I]shown[F][1]a",
       {{.text = "q", .right = {"a"}, .info = "shown"}}, "[Q][I][F][0][E]"},
      {"an empty question text is kept, without a share", "[Q][1]a[Q]two[1]b",
       {{.text = "", .right = {"a"}, .points = 0}, {.text = "two", .right = {"b"}}}, "[Q][0][Q][0][E]"},
      {"an empty question text is worth nothing, whatever its [P]", "[Q][P]30[1]a[Q]two[1]b",
       {{.text = "", .right = {"a"}, .points = 0}, {.text = "two", .right = {"b"}}}, "[Q][P][0][Q][0][E]"},
      {"[P]0 gives no points", "[Q]a[1]y[P]0[Q]b[1]y[Q]c[1]y",
       {answered("a", 0), answered("b", 50), answered("c", 50)}, "[Q][0][P][Q][0][Q][0][E]"},
      {"an information page takes no share, whatever its [P]",
       "[Q]First?[1]a[0]b[Q]Read this information page.[P]20[Q]Second?[1]c[0]d",
       {{.text = "First?", .right = {"a"}, .wrong = {"b"}, .points = 50},
        {.text = "Read this information page.", .points = 0},
        {.text = "Second?", .right = {"c"}, .wrong = {"d"}, .points = 50}},
       "[Q][0][0][Q][P][Q][0][0][E]"},
      {"a [W] without a line asks nothing", "[Q]Read[W]\n\n[Q]Ask[1]y",
       {{.text = "Read", .hasWritten = true, .checkWritten = true, .points = 0}, {.text = "Ask", .right = {"y"}}},
       "[Q][0][Q][0][E]"},
      {"options of blanks only are dropped", "[Q]q[1]a[0]  [1] \n[0]b",
       {{.text = "q", .right = {"a"}, .wrong = {"b"}}}, "[Q][0][0][0][0][E]"},
      {"a question whose options are all blank asks nothing", "[Q]q[1]  [0] [Q]r[1]a",
       {{.text = "q", .points = 0}, {.text = "r", .right = {"a"}}}, "[Q][0][0][Q][0][E]"},
      {"points shared out", "[Q]a[1]y[P]40[Q]b[1]y[Q]c[1]y[Q]d[1]y[Q]e[1]y",
       {answered("a", 40), answered("b", 15), answered("c", 15),
        answered("d", 15), answered("e", 15)},
       "[Q][0][P][Q][0][Q][0][Q][0][Q][0][E]"},
      {"points above 100 leave no share", "[Q]a[1]y[P]60[Q]b[1]y[P]50[Q]c[1]y",
       {answered("a", 60), answered("b", 50), answered("c", 0)},
       "[Q][0][P][Q][0][P][Q][0][E]",
       {.pointsLine = "Attention!!! The points of the questions add up to 110.0%, more than 100%, so the questions "
                      "without points are worth 0%...\n"}},
      {"points of exactly 100 leave no share, and say nothing", "[Q]a[1]y[P]60[Q]b[1]y[P]40[Q]c[1]y",
       {answered("a", 60), answered("b", 40), answered("c", 0)},
       "[Q][0][P][Q][0][P][Q][0][E]"},
      // The rest is beyond the float range.
      {"points near the float limit leave no share", "[Q]a[1]y[P]3e38[Q]b[1]y[P]3e38[Q]c[1]y",
       {answered("a", 3e38f), answered("b", 3e38f), answered("c", 0)},
       "[Q][0][P][Q][0][P][Q][0][E]",
       {.pointsLine = "Attention!!! The points of the questions add up to " + formatDecimal(2.0 * double{3e38f}, 2) +
                      "%, more than 100%, so the questions without points are worth 0%...\n"}},
      {"the largest float shared out", "[Q]a[1]y[P]3.4028234e38[Q]b[1]y[P]3.4028234e38[Q]c[1]y[Q]d[1]y",
       {answered("a", FLT_MAX), answered("b", FLT_MAX), answered("c", 0),
        answered("d", 0)},
       "[Q][0][P][Q][0][P][Q][0][Q][0][E]",
       {.pointsLine = "Attention!!! The points of the questions add up to " + formatDecimal(2.0 * double{FLT_MAX}, 2) +
                      "%, more than 100%, so the questions without points are worth 0%...\n"}},
      {"empty [P] takes the share", "[Q]a[1]y[P][Q]b[1]y[P]  50 ",
       {answered("a", 50), answered("b", 50)}, "[Q][0][P][Q][0][P][E]"},
      {"every question with its own points", "[Q]a[1]y[P]70[Q]b[1]y[P]70",
       {answered("a", 70), answered("b", 70)}, "[Q][0][P][Q][0][P][E]",
       {.pointsLine = "Attention!!! The points of the questions add up to 140.0%, more than 100%...\n"}},
      {"[P] texts", "[Q]a[1]y[P]12.5 points[Q]b[1]y[P]inf[Q]c[1]y[P]1,5[Q]d[1]y[P]-10[Q]e[1]y[P]x",
       {answered("a", 12.5f), answered("b", 86.5f / 3), answered("c", 1),
        answered("d", 86.5f / 3), answered("e", 86.5f / 3)},
       "[Q][0][P][Q][0][P][Q][0][P][Q][0][P][Q][0][P][E]"},
      {"start and stop choose questions", "[Q]q1[1]a[Q]q2[1]b[Q]q3[1]c[Q]q4[1]d[Q]q5[1]e",
       {{.text = "q2", .right = {"b"}, .points = 50}, {.text = "q3", .right = {"c"}, .points = 50}},
       "[Q][0][Q][0][Q][0][Q]", {.startAt = 2, .stopAt = 3}},
      {"a question left out before the start still names the exam",
       "[Q]q1[S]Networks[A]Ana[1]a[Q]q2[1]b[Q]q3[1]c",
       {{.text = "q2", .right = {"b"}, .points = 50}, {.text = "q3", .right = {"c"}, .points = 50}},
       "[Q][S][A][0][Q][0][Q][0][E]", {.sectionTitle = "Networks", .examAuthor = "Ana", .startAt = 2}},
      {"a later section still wins", "[Q]q1[S]Part A[Q]q2[S]Part B[1]b",
       {{.text = "q2", .right = {"b"}}}, "[Q][S][Q][S][0][E]",
       {.sectionTitle = "Part B", .startAt = 2}},
      {"a section before the first question is lost, the range starting later too", "[S]Title[Q]q1[Q]q2",
       {{.text = "q2", .points = 0}}, "[S][Q][Q][E]", {.startAt = 2}},
      {"no question", "[S]a[1]b[W]c", {}, "[S][0][0][E]"},
      {"CRLF line ends", "[Q]Pick one\r\n[1]first\r\nline\r\n[0]no\r\n[W]ls\r\ndir\r\n\r\n[I]a\r\nb\r\n",
       {{.text = "Pick one", .right = {"firstline"}, .wrong = {"no"}, .written = {{"ls"}, {"dir"}},
         .hasWritten = true, .checkWritten = true, .info = "a\r\nb"}},
       "[Q][0][0][0][I][E]"},
      {"CRLF blank first line of a written answer", "[Q]x\r\n[W]\r\nfoo\r\n",
       {{.text = "x", .written = {{}, {"foo"}}, .hasWritten = true, .checkWritten = true}}, "[Q][0][E]"},
      {"CRLF written answer followed by another [W]", "[Q]x[W]a\r\n[W]b\r\n",
       {{.text = "x", .written = {{"a"}, {}, {"b"}}, .hasWritten = true, .checkWritten = true}},
       "[Q][0][0][E]"},
  };
  for (const ParserCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before each case, so state left by one scan cannot leak into the next.
    startClean();
    // Only the fields a case can change are set; everything else keeps the RunSettings defaults.
    RunSettings run;
    run.startAt = c.more.startAt;
    run.stopAt = c.more.stopAt;
    run.mentalMode = c.more.mentalMode;
    const ParsedQuestions parsed = parse(c.text, run);
    const int32_t count = parsed.kept();
    const std::string& intro = parsed.trace;
    // ASSERT rather than EXPECT: the loop below indexes both lists by the expected count.
    ASSERT_EQ(parsed.questions.size(), c.questions.size());
    EXPECT_EQ(count, static_cast<int32_t>(c.questions.size()));
    for (size_t i = 0; i < c.questions.size(); ++i) {
      SCOPED_TRACE("question " + std::to_string(i + 1));
      expectQuestion(*parsed.questions[i], c.questions[i]);
    }
    // A missing title or author is compared as the empty text the case leaves by default.
    EXPECT_EQ(parsed.sectionTitle.value_or(""), c.more.sectionTitle);
    EXPECT_EQ(parsed.examAuthor.value_or(""), c.more.examAuthor);
    // The title is joined to the count with no space between them: the case with sectionTitle
    // "Part B" and two questions expects "Quizz: Part B2 questions loaded!". In the traces, [1],
    // [0] and [W] all show as "[0]", and other tags show as written. When a stopAt ends the scan,
    // the trace ends at the first "[Q]" beyond the range, with no "[E]".
    EXPECT_EQ(intro, "Loading...\n" + c.trace + "\n\nQuizz: " + c.more.sectionTitle + std::to_string(count) +
                         " questions loaded!\n" + c.more.pointsLine);
  }
}

// Twelve questions, each followed by the same "[S]Networks": the last "[S]" read after the last
// question names the exam in the closing line.
TEST(QuestionParser, QuizzLineNamesTheLastSection) {
  startClean();
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "[Q]q" + std::to_string(i) + "[1]a[S]Networks\n";
  const std::string intro = parse(text).trace;
  EXPECT_TRUE(intro.ends_with("[0][S][E]\n\nQuizz: Networks12 questions loaded!\n")) << intro;
}

// Thirty questions in the window and in the terminal. Both keep all 30: the cut shortens only the
// trace, which in the window holds 26 "[Q][0]" pairs and then the 27th "[Q]" with no "[E]".
TEST(QuestionParser, TraceStopsAtThe27thQuestionInGraphicalMode) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "[Q]q" + std::to_string(i) + "\n[1]yes\n";
  std::string guiTrace, terminalTrace;
  for (int i = 1; i <= 30; ++i) {
    if (i <= 26) guiTrace += "[Q][0]";
    terminalTrace += "[Q][0]";
  }
  guiTrace += "[Q]";  // the 27th "[Q]" is the last traced tag
  terminalTrace += "[E]";
  for (const bool gui : {true, false}) {
    SCOPED_TRACE(gui ? "graphical" : "terminal");
    startClean();
    RunSettings run;
    // The only change between the two runs, so any difference in the trace comes from the window
    // mode.
    run.guiMode = gui;
    const ParsedQuestions parsed = parse(text, run);
    const std::string& intro = parsed.trace;
    EXPECT_EQ(parsed.kept(), 30);
    EXPECT_EQ(intro, "Loading...\n" + (gui ? guiTrace : terminalTrace) + "\n\nQuizz: 30 questions loaded!\n");
  }
}

// A [CONFIG] block before the first tag is skipped like any leading text, so its content does not
// reach the question.
TEST(QuestionParser, ConfigBlockIsLeadingText) {
  startClean();
  // A [CONFIG] block lies before the first tag and is not part of any question.
  const ParsedQuestions parsed = parse("[CONFIG]examMode=1[/CONFIG]\n[Q]a[1]b");
  ASSERT_EQ(parsed.questions.size(), 1u);
  EXPECT_EQ(parsed.questions[0]->text, "a");
}

// A question of many "[W]" tags: each appends its lines to the same list,
// which must not be copied again for every tag.
TEST(QuestionParser, ManyWrittenTagsGrowTheLinesGeometrically) {
  // 40000 tags of "b\n" append 80000 lines. A doubling growth needs about 17 reallocations for
  // that, so a bound of 32 holds with room to spare, while growth by a fixed step would pass it.
  constexpr int kTags = 40000;
  Lines lines;
  int reallocations = 0;
  for (int i = 0; i < kTags; ++i) {
    const size_t before = lines.capacity();
    appendWrittenAnswerLines(lines, "b\n");
    // Stops as soon as the bound is passed, so a build that grows one line at a time fails fast
    // instead of running all 40000 tags.
    if (lines.capacity() != before && ++reallocations > 32) break;  // about log2 of the lines
  }
  ASSERT_LE(reallocations, 32);
  // "b\n" gives two lines each: "b", then the blank line after its line break.
  EXPECT_EQ(lines.size(), 2u * kTags);

  // One text of many lines takes its room at once.
  Lines one;
  appendWrittenAnswerLines(one, "a\nb[||]c\n\nd");
  EXPECT_EQ(one, (Lines{{"a"}, {"b", "c"}, {}, {"d"}}));
  // Four lines in one text: the room for all four is reserved at once, not grown step by step.
  EXPECT_EQ(one.capacity(), 4u);

  // The same through the scan: every tag's lines, the last one's line break dropped.
  startClean();
  // Every "[W]" text but the last keeps its trailing line break, so the scan reads one line fewer
  // than the direct calls above.
  std::string text = "[Q]q\n";
  for (int i = 0; i < kTags; ++i) text += "[W]b\n";
  const ParsedQuestions parsed = parse(text);
  ASSERT_EQ(parsed.questions.size(), 1u);
  const Lines& read = parsed.questions[0]->writtenAnswers;
  // 2 × 40000 − 1 lines: even indexes hold "b", odd ones hold the blank lines.
  ASSERT_EQ(read.size(), 2u * kTags - 1);
  for (size_t i = 0; i < read.size(); ++i)
    if (read[i] != (i % 2 ? Texts{} : Texts{"b"})) FAIL() << "line " << i;
}

// Questions of many options, right and wrong ones mixed in no repeating
// pattern, each followed by a short one: the file's order of every option and
// whether it is right come back, however many options a question has.
TEST(QuestionParser, OptionsKeepTheFileOrderHoweverMany) {
  // Option counts just below, at and just above the 64 flags kept inside RightFlags, then counts
  // that need three or more words of 64 bits.
  for (const size_t many : {63, 64, 65, 129, 300}) {
    SCOPED_TRACE(many);
    startClean();
    std::string text;
    Texts options;
    std::vector<bool> flags;
    // A long question and then a short one, so flags carried over from the first would show in the
    // second.
    for (const std::string question : {"long", "short"}) {
      text += "[Q]" + question + "\n";
      const size_t count = question == "long" ? many : 3;
      for (size_t i = 0; i < count; ++i) {
        // A mix of right and wrong with no simple period. For the short question (count 3): i=0
        // gives 3 % 7 = 3, wrong; i=1 gives 7 % 7 = 0, right; i=2 gives 13 % 7 = 6, wrong.
        const bool right = (i * i + 3 * i + count) % 7 < 3;
        options.push_back(question + " option " + std::to_string(i));
        flags.push_back(right);
        text += (right ? "[1]" : "[0]") + options.back() + "\n";
      }
    }
    const ParsedQuestions parsed = parse(text);
    ASSERT_EQ(parsed.questions.size(), 2u);
    // Where this question's options begin in the flat lists built above, which hold both
    // questions' options in a row.
    size_t first = 0;
    for (const auto& question : parsed.questions) {
      const size_t count = question->rightOptions.size() + question->wrongOptions.size();
      std::vector<bool> rightFlags;
      // The second argument also fills in whether each option, in the file's order, is a right
      // one.
      EXPECT_EQ(optionsInFileOrder(*question, &rightFlags),
                Texts(options.begin() + first, options.begin() + first + count));
      EXPECT_EQ(rightFlags, std::vector<bool>(flags.begin() + first, flags.begin() + first + count));
      first += count;
    }
    // Both questions together must account for every option written into the text.
    EXPECT_EQ(first, options.size());
  }
}

// Cases at the edges of the leading number. "1,5" is read as 1 because the comma ends the number.
// "0x10" is read as 0, the hex prefix stopping after the zero. "1e" and "1e2x" keep the number
// they start with. inf, nan and anything beyond the float range give nothing, while a value too
// small, such as 1e-50, reads as 0.
TEST(QuestionParser, PointsTextsReadTheLeadingNumber) {
  const std::nullopt_t none = std::nullopt;
  const struct {
    std::string text;
    std::optional<float> points;
  } cases[] = {
      {"12.5 points", 12.5f}, {"40", 40},     {"-10", -10},    {"+7.5e1", 75},  {".5", 0.5f},  {"5.", 5},
      {"1,5", 1},             {"1e", 1},      {"1e2x", 100},   {"inf", none},   {"nan", none}, {"-inf", none},
      {"0x10", 0},            {"x12", none},  {"", none},      {".", none},     {"-", none},   {"1e39", none},
      {"-1e39", none},        {"1e-50", 0},   {"3.4e38", 3.4e38f}, {"0", 0},    {"-0", 0},
  };
  for (const auto& c : cases) {
    const std::optional<float> points = readPointsText(c.text);
    // Checked first, so the value is only read when both sides have one.
    ASSERT_EQ(points.has_value(), c.points.has_value()) << c.text;
    if (points) {
      EXPECT_FLOAT_EQ(*points, *c.points) << c.text;
    }
  }
}

}  // namespace
}  // namespace qm
