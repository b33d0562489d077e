#include "gui/exam/gui_exam_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_list.h"
#include "questions/question_parser.h"
#include "session/exam_engine.h"
#include "session/students.h"
#include "terminal/console_questions.h"

// The terminal and the window hand the exam engine their own rules, which
// say only how a run looks. Whatever decides an answer (right or wrong, its
// points, whether it comes back, what counts as done, skipped or
// information) is the engine's: tables of questions and answers run through
// both rule sets must agree, verdict for verdict and count for count.

namespace qm {
namespace {

// The questions of `text`, read as a run reads its file.
QuestionList parsed(const std::string& text) {
  return readQuestions(text + "[E]", withRunSettings({}, RunSettings{})).questions;
}

// An answer as a front end hands it in: an option (from 0; -1 for none), or
// typed lines.
struct Answer {
  int32_t chosen = -1;
  std::optional<std::vector<std::string>> typed = std::nullopt;
};
Answer option(int32_t chosen) { return {chosen}; }
Answer typing(std::vector<std::string> lines) { return {-1, std::move(lines)}; }

// What a turn came to, as both front ends must see it.
struct Judged {
  bool quit = false;
  AnswerOutcome outcome;
  // The points line and the progress line up to its time.
  std::string points;
  ExamTally tally;
};

Judged answer(ExamEngine& engine, const ExamTurn& turn, const Answer& given) {
  engine.questionShown(turn);
  TurnResult result;
  if (turn.kind == QuestionKind::kInformation)
    result = engine.pageRead(turn);
  else if (given.typed)
    result = engine.answerWritten(turn, *given.typed);
  else
    result = engine.answerChoice(turn, given.chosen);
  Judged judged{result.quit, result.outcome, result.pointsText.substr(0, result.pointsText.find(" in ")),
                engine.tally()};
  return judged;
}

std::string describe(const Judged& judged) {
  const AnswerOutcome& o = judged.outcome;
  const ExamTally& t = judged.tally;
  return "quit " + std::to_string(judged.quit) + " right " + std::to_string(o.right) + " skipped " +
         std::to_string(o.skipped) + " information " + std::to_string(o.information) + " earned " +
         std::to_string(o.earned) + " back " + std::to_string(o.askedAgain) + " promised " +
         std::to_string(o.retryPromised) + " | " + judged.points + " | done " + std::to_string(t.done) + " right " +
         std::to_string(t.right) + " skipped " + std::to_string(t.skipped) + " information " +
         std::to_string(t.information) + " total " + std::to_string(t.totalPoints);
}

enum class Verdict { kRight, kInPart, kWrong, kSkipped, kInformation, kQuit };

Verdict verdictOf(const Judged& judged) {
  if (judged.quit) return Verdict::kQuit;
  const AnswerOutcome& o = judged.outcome;
  if (o.information) return Verdict::kInformation;
  if (o.skipped) return Verdict::kSkipped;
  if (o.right) return Verdict::kRight;
  return o.earned > 0 ? Verdict::kInPart : Verdict::kWrong;
}

class FrontEndRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
    base = RunSettings{};
    base.shuffleOptions = false;
  }

  // The run settings a case starts from, as main would hand them down.
  RunSettings base;

  // Runs `questions` under `rules` and `run`, answering each turn with the
  // answer of its question at that turn (the last one given when it comes
  // back more often), and answers what each turn came to.
  std::vector<Judged> run(const ExamPresentation& rules, const RunSettings& settings, const QuestionList& questions,
                          const std::vector<std::vector<Answer>>& answers) {
    RunTiming timing;
    ExamEngine engine(rules, settings, questions, "", static_cast<int32_t>(questions.size()), timing);
    std::vector<size_t> turns(questions.size(), 0);
    std::vector<Judged> judged;
    while (const std::optional<ExamTurn> turn = engine.next()) {
      size_t index = 0;
      while (questions[index] != turn->question) ++index;
      const std::vector<Answer>& given = answers[index];
      const Answer& now = given[std::min(turns[index]++, given.size() - 1)];
      judged.push_back(answer(engine, *turn, now));
      if (judged.back().quit) engine.stop();
    }
    return judged;
  }
};

TEST_F(FrontEndRulesTest, OneAnswerOneVerdictInBothFrontEnds) {
  enum Mode { kPractice, kExam, kRetriesOff };
  const std::string written = "[Q]List the files in long form\n[W]ls -l\n";
  const std::string twoLines = "[Q]Two commands\n[W]ls\npwd\n";
  const std::string marks = "[Q]Type it\n[W]x\u0302\u1DC4\u0316\n";
  const struct {
    const char* what;
    std::string file;
    Answer given;
    Mode mode;
    Verdict verdict;
    double earned;
    bool back;
  } cases[] = {
      {"a right option", "[Q]Capital?[1]Paris[0]Rome[0]Oslo", option(0), kPractice, Verdict::kRight, 100, false},
      {"a wrong option", "[Q]Capital?[1]Paris[0]Rome[0]Oslo", option(1), kPractice, Verdict::kWrong, 0, true},
      {"a wrong option in an exam", "[Q]Capital?[1]Paris[0]Rome", option(1), kExam, Verdict::kWrong, 0, false},
      {"no option", "[Q]Capital?[1]Paris[0]Rome", option(-1), kPractice, Verdict::kSkipped, 0, true},
      {"no option in an exam", "[Q]Capital?[1]Paris[0]Rome", option(-1), kExam, Verdict::kSkipped, 0, true},
      {"no option, retries off", "[Q]Capital?[1]Paris[0]Rome", option(-1), kRetriesOff, Verdict::kSkipped, 0, false},
      {"a key past the options", "[Q]Capital?[1]Paris[0]Rome", option(7), kPractice, Verdict::kSkipped, 0, true},
      {"either of two right options", "[Q]Private?[1]10/8[1]192.168/16[0]8/8", option(1), kPractice,
       Verdict::kRight, 100, false},
      {"an option of blanks is none", "[Q]Pick[1]a[0]   [0]b", option(1), kPractice, Verdict::kWrong, 0, true},
      {"a flash card known", "[Q]Say hi[1]hi", option(0), kPractice, Verdict::kRight, 100, false},
      {"a flash card not known", "[Q]Say hi[1]hi", option(-1), kPractice, Verdict::kSkipped, 0, false},
      {"a flash card not known in an exam", "[Q]Say hi[1]hi", option(-1), kExam, Verdict::kSkipped, 0, false},
      {"an information page", "[Q]Read this", option(-1), kPractice, Verdict::kInformation, 0, false},
      {"an information page in an exam", "[Q]Read this[P]20", option(-1), kExam, Verdict::kInformation, 0, false},
      {"a [W] without a line", "[Q]Read this[W]\n\n", typing({}), kPractice, Verdict::kInformation, 0, false},
      {"typed as expected", written, typing({"ls -l"}), kPractice, Verdict::kRight, 100, false},
      {"a tab is a blank", written, typing({"ls\t-l"}), kPractice, Verdict::kRight, 100, false},
      {"tabs and blanks around", written, typing({"\t ls \t -l\t"}), kPractice, Verdict::kRight, 100, false},
      {"a no-break space is a blank", written, typing({"ls\u00A0-l"}), kPractice, Verdict::kRight, 100, false},
      {"blank lines around the answer", written, typing({"", "  ls   -l ", " \t "}), kPractice, Verdict::kRight,
       100, false},
      {"a line of a carriage return", written, typing({"ls -l", "\r"}), kPractice, Verdict::kRight, 100, false},
      {"wrong", written, typing({"ls"}), kPractice, Verdict::kWrong, 0, true},
      {"nothing typed", written, typing({}), kPractice, Verdict::kSkipped, 0, true},
      {"white space only", written, typing({" \t ", "\r", "\u00A0\u3000"}), kExam, Verdict::kSkipped, 0, true},
      {"a line of Unicode spaces between two", twoLines, typing({"ls", "\u00A0", "pwd"}), kPractice,
       Verdict::kRight, 100, false},
      {"in part, retries off", twoLines, typing({"ls"}), kRetriesOff, Verdict::kInPart, 50, false},
      // Asked again until it is right, it earns nothing now.
      {"in part, in practice", twoLines, typing({"ls"}), kPractice, Verdict::kWrong, 0, true},
      {"in part, in an exam", twoLines, typing({"pwd"}), kExam, Verdict::kInPart, 50, false},
      {"a line too many", twoLines, typing({"ls", "who", "pwd"}), kRetriesOff, Verdict::kInPart, 75, false},
      {"accents typed or not", "[Q]City?[W]S\u00E3o Paulo", typing({"Sao Paulo"}), kPractice, Verdict::kRight,
       100, false},
      {"accents typed as the file has them", "[Q]City?[W]S\u00E3o Paulo", typing({"Sa\u0303o Paulo"}), kPractice,
       Verdict::kRight, 100, false},
      {"marks typed as the file has them", marks, typing({"x\u0302\u1DC4\u0316"}), kPractice, Verdict::kRight, 100,
       false},
      {"marks in another order", marks, typing({"x\u0316\u0302\u1DC4"}), kPractice, Verdict::kRight, 100, false},
      {"the way out", written, typing({":q!", " :q!"}), kExam, Verdict::kQuit, 0, false},
      {"a thirty-second of the exam", "[Q]Worth a little[1]a[0]b[P]3.125", option(0), kPractice, Verdict::kRight,
       3.125, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunSettings settings = base;
    settings.examMode = c.mode == kExam;
    settings.retryMode = c.mode != kRetriesOff;
    const QuestionList questions = parsed(c.file);
    ASSERT_EQ(questions.size(), 1u);
    // One turn each, so a question that comes back is not asked again here.
    std::vector<Judged> inTerminal, inWindow;
    for (const auto* rules : {&kTerminalPresentation, &kWindowPresentation}) {
      RunTiming timing;
      ExamEngine engine(*rules, settings, questions, "", 1, timing);
      const std::optional<ExamTurn> turn = engine.next();
      ASSERT_TRUE(turn);
      (rules == &kTerminalPresentation ? inTerminal : inWindow).push_back(answer(engine, *turn, c.given));
    }
    const Judged& terminal = inTerminal.front();
    const Judged& window = inWindow.front();
    EXPECT_EQ(describe(terminal), describe(window));
    EXPECT_EQ(verdictOf(terminal), c.verdict) << describe(terminal);
    EXPECT_DOUBLE_EQ(terminal.outcome.earned, c.earned) << describe(terminal);
    EXPECT_EQ(terminal.outcome.askedAgain, c.back) << describe(terminal);
  }
}

// The same answers through a whole run, retries and all: the counts and the
// points lines of every turn agree, and a count never exceeds the questions.
TEST_F(FrontEndRulesTest, WholeRunsCountAlikeInBothFrontEnds) {
  const QuestionList questions = parsed(
      "[Q]First?[1]a[0]b\n[Q]Read this information page.\n[Q]Second?[1]c[0]d\n[Q]Say hi[1]hi\n"
      "[Q]Type pwd[W]pwd\n[Q]Two[W]ls\npwd\n");
  // First wrong then right; the page; skipped then right; a card not known;
  // nothing typed, then right; in part, then right.
  const std::vector<std::vector<Answer>> answers = {
      {option(1), option(0)}, {option(-1)}, {option(-1), option(0)}, {option(-1)},
      {typing({}), typing({"pwd"})}, {typing({"ls"}), typing({"ls", "pwd"})}};
  const struct {
    const char* what;
    bool exam, retries;
    const char* last;
  } cases[] = {
      {"practice", false, true, "80.0% (+20.0%)\n6/6 done (4/6 right, 1 skipped, 1 information page)"},
      {"an exam", true, true, "50.0% (+20.0%)\n6/6 done (2/6 right, 1 skipped, 1 information page)"},
      {"retries off", false, false, "10.0% (+10.0%)\n6/6 done (0/6 right, 3 skipped, 1 information page)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunSettings settings = base;
    settings.examMode = c.exam;
    settings.retryMode = c.retries;
    const std::vector<Judged> terminal = run(kTerminalPresentation, settings, questions, answers);
    const std::vector<Judged> window = run(kWindowPresentation, settings, questions, answers);
    ASSERT_EQ(terminal.size(), window.size());
    for (size_t turn = 0; turn < terminal.size(); ++turn) {
      EXPECT_EQ(describe(terminal[turn]), describe(window[turn])) << "turn " << turn;
      EXPECT_LE(terminal[turn].tally.done, 6) << "turn " << turn;
      EXPECT_LE(terminal[turn].tally.right + terminal[turn].tally.skipped + terminal[turn].tally.information, 6)
          << "turn " << turn;
    }
    EXPECT_EQ(terminal.back().points, c.last);
  }
}

// A perfect student scores 100% on an exam with information pages, in both
// front ends: the pages take no share of the points.
TEST_F(FrontEndRulesTest, APerfectRunWithInformationPagesScoresAHundred) {
  const QuestionList questions =
      parsed("[Q]First?[1]a[0]b\n[Q]Read this information page.\n[Q]Second?[1]c[0]d\n[Q]Type pwd[W]pwd\n"
             "[Q]More to read[I]and its information\n");
  const std::vector<std::vector<Answer>> answers = {
      {option(0)}, {option(-1)}, {option(0)}, {typing({"pwd"})}, {option(-1)}};
  for (const bool exam : {false, true}) {
    RunSettings settings = base;
    settings.examMode = exam;
    for (const auto* rules : {&kTerminalPresentation, &kWindowPresentation}) {
      const std::vector<Judged> judged = run(*rules, settings, questions, answers);
      ASSERT_EQ(judged.size(), 5u);
      // A third of the exam each, as floats.
      EXPECT_NEAR(judged.back().tally.totalPoints, 100, 1e-4) << exam;
      EXPECT_EQ(judged.back().points, "100.0%\n5/5 done (3/5 right, 2 information pages)") << exam;
    }
  }
}

// One answer counts alike in both front ends: a skip that comes back is not
// done yet, a skip for good is done and skipped; a skipped flash card does
// not come back; an information page is done and read, never skipped.
TEST_F(FrontEndRulesTest, BothFrontEndsCountOneAnswerAlike) {
  enum Kind { kRight, kInPart, kSkipped, kFlashCardSkipped, kInformation };
  struct Count {
    int32_t done, skipped;
    double total;
    bool back;
  };
  const struct {
    Kind kind;
    bool retries, exam;
    Count count;
  } cases[] = {
      {kRight, true, false, {1, 0, 20, false}},
      {kRight, false, true, {1, 0, 20, false}},
      {kInPart, true, false, {1, 0, 0, true}},
      {kInPart, false, false, {1, 0, 10, false}},
      {kInPart, true, true, {1, 0, 10, false}},
      {kSkipped, true, false, {0, 1, 0, true}},
      {kSkipped, false, false, {1, 1, 0, false}},
      {kSkipped, true, true, {0, 1, 0, true}},
      {kSkipped, false, true, {1, 1, 0, false}},
      {kFlashCardSkipped, true, false, {1, 1, 0, false}},
      {kFlashCardSkipped, true, true, {1, 1, 0, false}},
      {kFlashCardSkipped, false, false, {1, 1, 0, false}},
      {kInformation, true, true, {1, 0, 0, false}},
      {kInformation, false, false, {1, 0, 0, false}},
  };
  auto question = std::make_shared<Obj_Block>();
  question->text = "Q";
  question->points = 20;
  for (const auto& c : cases) {
    base.retryMode = c.retries;
    base.examMode = c.exam;
    question->rightOptions.clear();
    question->wrongOptions.clear();
    question->writtenAnswers.clear();
    question->checkWritten = c.kind == kInPart;
    if (c.kind == kRight || c.kind == kSkipped) {
      question->rightOptions = {"a"};
      question->wrongOptions = {"b"};
    } else if (c.kind == kFlashCardSkipped) {
      question->rightOptions = {"a"};
    } else if (c.kind == kInPart) {
      question->writtenAnswers = {{"ls"}, {"pwd"}};
    }
    for (const bool window : {false, true}) {
      RunTiming timing;
      ExamEngine engine(window ? kWindowPresentation : kTerminalPresentation, base, {question}, "", 1, timing);
      const std::optional<ExamTurn> turn = engine.next();
      ASSERT_TRUE(turn);
      if (c.kind == kInPart)
        engine.answerWritten(*turn, {"ls"});
      else
        engine.answerChoice(*turn, c.kind == kRight ? 0 : -1);
      const Count& expected = c.count;
      const std::string what = std::to_string(c.kind) + (window ? " window" : " terminal") + " retries " +
                               std::to_string(c.retries) + " exam " + std::to_string(c.exam);
      EXPECT_EQ(engine.tally().done, expected.done) << what;
      EXPECT_EQ(engine.tally().skipped, expected.skipped) << what;
      EXPECT_EQ(engine.tally().right, c.kind == kRight ? 1 : 0) << what;
      EXPECT_EQ(engine.tally().information, c.kind == kInformation ? 1 : 0) << what;
      EXPECT_DOUBLE_EQ(engine.tally().totalPoints, expected.total) << what;
      EXPECT_EQ(engine.next().has_value(), expected.back) << what;
    }
  }
}

}  // namespace
}  // namespace qm
