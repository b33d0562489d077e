#include "session/exam_engine.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "security/report_files.h"
#include "questions/config_section.h"
#include "terminal/console_questions.h"
#include "session/closing_texts.h"
#include "session/students.h"
#include "support/fixture_keys.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "util/clock.h"

namespace qm {
namespace {

std::shared_ptr<Obj_Block> choice(std::vector<std::string> right, std::vector<std::string> wrong) {
  auto q = std::make_shared<Obj_Block>();
  q->text = "Q";
  q->rightOptions = std::move(right);
  q->wrongOptions = std::move(wrong);
  q->points = 20;
  return q;
}

// The window's way of reporting, beside the terminal's.
ExamPresentation questionLogPresentation() {
  ExamPresentation rules = kTerminalPresentation;
  rules.reportForm = ExamPresentation::ReportForm::kQuestionLog;
  return rules;
}

class ExamEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
  }

  RunTiming timing;
  // The run settings the test sets, as main would hand them down.
  RunSettings settings;
};

// Whether an answer comes back follows retries, exam and mental mode, the
// same in both front ends: a flash card and an information page never do.
TEST_F(ExamEngineTest, WhatComesBack) {
  enum Kind { kRight, kWrong, kSkipped, kFlashCardSkipped, kInformation };
  const struct {
    Kind kind;
    bool retries, exam, mental;
    bool back;
  } cases[] = {
      {kRight, true, false, false, false},           {kWrong, true, false, false, true},
      {kWrong, true, true, false, false},            {kSkipped, true, true, false, true},
      {kSkipped, false, false, false, false},        {kSkipped, true, false, true, false},
      {kFlashCardSkipped, true, false, false, false}, {kFlashCardSkipped, true, true, false, false},
      {kInformation, true, false, false, false},     {kInformation, true, true, false, false},
  };
  for (const auto& c : cases) {
    RunSettings& run = settings;
    run.retryMode = c.retries;
    run.examMode = c.exam;
    run.mentalMode = c.mental;
    AnswerOutcome outcome;
    outcome.right = c.kind == kRight;
    outcome.skipped = c.kind == kSkipped || c.kind == kFlashCardSkipped;
    outcome.flashCard = c.kind == kFlashCardSkipped;
    outcome.information = c.kind == kInformation;
    const std::string what = std::to_string(c.kind) + " retries " + std::to_string(c.retries) + " exam " +
                             std::to_string(c.exam) + " mental " + std::to_string(c.mental);
    EXPECT_EQ(comesBack(outcome, settings), c.back) << what;
  }
}

// What a skipped answer's verdict promises: that the question comes back
// when it does, save an empty written answer outside exams, which comes back
// unannounced.
TEST_F(ExamEngineTest, WhatASkipPromises) {
  enum Kind { kChoice, kNothingTyped };
  const struct {
    Kind kind;
    bool retries, exam;
    bool promised;
  } cases[] = {
      {kChoice, true, false, true},        {kChoice, false, false, false},     {kChoice, true, true, true},
      {kNothingTyped, true, false, false}, {kNothingTyped, true, true, true}, {kNothingTyped, false, true, false},
  };
  for (const auto& c : cases) {
    RunSettings& run = settings;
    run.retryMode = c.retries;
    run.examMode = c.exam;
    AnswerOutcome outcome;
    outcome.skipped = true;
    outcome.nothingTyped = c.kind == kNothingTyped;
    const std::string what =
        std::to_string(c.kind) + " retries " + std::to_string(c.retries) + " exam " + std::to_string(c.exam);
    outcome.askedAgain = comesBack(outcome, settings);
    EXPECT_EQ(promisesRetry(outcome, settings), c.promised) << what;
  }
  AnswerOutcome wrong;
  settings.retryMode = true;
  settings.examMode = false;
  wrong.askedAgain = comesBack(wrong, settings);
  EXPECT_TRUE(wrong.askedAgain);
  EXPECT_FALSE(promisesRetry(wrong, settings));
}

// A verdict promises that the question comes back exactly when it does, and
// what comes back earns nothing until it is answered again.
TEST_F(ExamEngineTest, VerdictsKnowWhatComesBack) {
  ExamEngine engine(kTerminalPresentation, settings, {}, "", 1, timing);
  const auto q = choice({"a"}, {"b"});
  EXPECT_TRUE(engine.judgeChoice(*q, {"a", "b"}, -1).outcome.askedAgain);
  EXPECT_FALSE(engine.judgeChoice(*q, {"a", "b"}, 0).outcome.askedAgain);

  auto written = std::make_shared<Obj_Block>();
  written->writtenAnswers = {{"ls"}, {"pwd"}};
  written->points = 20;
  const struct {
    bool retries, exam;
    bool back;
    double earned;
  } cases[] = {{true, false, true, 0}, {false, false, false, 10}, {true, true, false, 10}};
  for (const auto& c : cases) {
    settings.retryMode = c.retries;
    settings.examMode = c.exam;
    const ExamEngine settled(kTerminalPresentation, settings, {}, "", 1, timing);
    const WrittenVerdict half = settled.judgeWritten(*written, {"ls"});
    EXPECT_EQ(half.outcome.askedAgain, c.back) << c.retries << c.exam;
    EXPECT_DOUBLE_EQ(half.outcome.earned, c.earned) << c.retries << c.exam;
  }
}

// The engine keeps the settings it was made with: what changes the
// caller's value later changes nothing of its run.
TEST_F(ExamEngineTest, TheSettingsAreTheOnesItWasMadeWith) {
  settings.retryMode = true;
  const ExamEngine engine(kTerminalPresentation, settings, {}, "", 1, timing);
  settings = RunSettings{};
  settings.retryMode = false;
  settings.examMode = true;
  settings.studentsFile = "class.txt";
  const auto q = choice({"a"}, {"b"});
  const ChoiceVerdict wrong = engine.judgeChoice(*q, {"a", "b"}, 1);
  EXPECT_TRUE(wrong.outcome.askedAgain);
  EXPECT_TRUE(wrong.keyOnScreen);
  EXPECT_FALSE(engine.closingHiScores());
}

TEST_F(ExamEngineTest, WhatComesBackIsAskedInTheNextPass) {
  const auto a = choice({"a"}, {"b"});
  const auto b = choice({"a"}, {"b"});
  settings.shuffleOptions = false;
  ExamEngine engine(kTerminalPresentation, settings, {a, b}, "", 2, timing);
  std::vector<std::pair<Obj_Block*, bool>> asked;
  while (const std::optional<ExamTurn> turn = engine.next()) {
    asked.emplace_back(turn->question.get(), turn->retryPassBegins);
    // "a" is skipped the first time it is asked.
    const int32_t chosen = turn->question == a && asked.size() == 1 ? -1 : 0;
    engine.answerChoice(*turn, chosen);
  }
  const std::vector<std::pair<Obj_Block*, bool>> expected = {{a.get(), false}, {b.get(), false}, {a.get(), true}};
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(engine.tally().right, 2);
}

// Stopping ends the run, with questions that were to come back too; the
// run's settings, which the engine only reads, stay as they were.
TEST_F(ExamEngineTest, StoppingEndsTheRun) {
  settings.retryMode = true;
  const auto skipped = choice({"a"}, {"b"});
  ExamEngine engine(kTerminalPresentation, settings, {skipped, choice({"a"}, {"b"})}, "", 2, timing);
  const std::optional<ExamTurn> first = engine.next();
  ASSERT_TRUE(first);
  engine.answerChoice(*first, -1);
  engine.stop();
  EXPECT_FALSE(engine.next());
  EXPECT_TRUE(settings.retryMode);
}

TEST_F(ExamEngineTest, EachAskedQuestionIsTheNextStudentsTurn) {
  settings.studentsFile = "class.txt";
  ExamRunState state;
  state.classList.names = {"Ana"};
  auto untitled = choice({"a"}, {"b"});
  untitled->text.clear();
  settings.shuffleOptions = false;
  ExamEngine engine(kTerminalPresentation, settings, {choice({"a"}, {"b"}), untitled, choice({"a"}, {"b"})}, "", 3,
                    timing, state);
  std::vector<std::string> students;
  while (const std::optional<ExamTurn> turn = engine.next()) {
    students.push_back(turn->student);
    if (turn->kind != QuestionKind::kNoText) engine.answerChoice(*turn, 0);
  }
  // A question without text is not asked: it takes no turn.
  EXPECT_EQ(students, (std::vector<std::string>{"Ana", "", "Ana"}));
  EXPECT_EQ(engine.runState().classList.right.at("Ana"), 2);
}

// With reports off, the closing text joins the report (and so the report
// upload) only where the front end's rules say so; a run of flash cards
// keeps its report, and sends it, only where they say so too.
TEST_F(ExamEngineTest, TheClosingTextJoinsTheReportAsTheRulesSay) {
  settings.writeReport = false;
  const struct {
    bool mental, always, cardsKeep;
    const char* report;
  } cases[] = {
      {false, true, true, "intro\nFinito\n"}, {false, false, true, "intro\n"},
      {true, true, true, "intro\nFinito\n"},  {true, true, false, "intro\n"},
  };
  for (const auto& c : cases) {
    settings.mentalMode = c.mental;
    ExamPresentation rules = kTerminalPresentation;
    rules.closingAlwaysInReport = c.always;
    rules.cardsKeepReport = c.cardsKeep;
    ExamEngine engine(rules, settings, {}, "intro\n", 1, timing);
    EXPECT_FALSE(engine.finish({.text = "Finito\n", .screen = "", .endedAt = 0}));
    EXPECT_EQ(engine.report(), c.report) << c.mental << c.always << c.cardsKeep;
  }
}

// The engine resolves how each question is asked, and whether its
// information and link may show, once for both front ends.
TEST_F(ExamEngineTest, EachTurnSaysHowItsQuestionIsAsked) {
  auto written = choice({}, {});
  written->checkWritten = true;
  written->writtenAnswers = {{"ls"}};
  auto writtenWithoutLines = choice({}, {});
  writtenWithoutLines->checkWritten = true;
  writtenWithoutLines->writtenAnswers = {{}, {}};
  auto untitled = choice({"a"}, {"b"});
  untitled->text.clear();
  ExamPresentation window = kTerminalPresentation;
  window.infoBesideClassList = true;
  const struct {
    const char* what;
    std::shared_ptr<Obj_Block> question;
    bool exam, mental, classList;
    const ExamPresentation& rules;
    QuestionKind kind;
    bool info, link;
  } cases[] = {
      {"a choice", choice({"a"}, {"b"}), false, false, false, kTerminalPresentation, QuestionKind::kChoice, true, true},
      {"a written answer", written, false, false, false, kTerminalPresentation, QuestionKind::kWritten, true, true},
      {"a card", choice({"a"}, {"b"}), false, true, false, kTerminalPresentation, QuestionKind::kCard, true, true},
      {"no text", untitled, false, false, false, kTerminalPresentation, QuestionKind::kNoText, false, false},
      {"an information page", choice({}, {}), false, false, false, kTerminalPresentation,
       QuestionKind::kInformation, true, true},
      {"a [W] without a line", writtenWithoutLines, false, false, false, kTerminalPresentation,
       QuestionKind::kInformation, true, true},
      {"an information page as a card", choice({}, {}), false, true, false, kTerminalPresentation,
       QuestionKind::kCard, true, true},
      {"an exam", choice({"a"}, {"b"}), true, false, false, kTerminalPresentation, QuestionKind::kChoice, false, false},
      {"a class list", choice({"a"}, {"b"}), false, false, true, kTerminalPresentation, QuestionKind::kChoice, false,
       false},
      {"a class list, info beside it", choice({"a"}, {"b"}), false, false, true, window, QuestionKind::kChoice, true,
       true},
  };
  for (const auto& c : cases) {
    initGlobalState();
    settings = RunSettings{};
    settings.shuffleOptions = false;
    settings.examMode = c.exam;
    settings.mentalMode = c.mental;
    if (c.classList) settings.studentsFile = "class.txt";
    ExamEngine engine(c.rules, settings, {c.question}, "", 1, timing);
    const std::optional<ExamTurn> turn = engine.next();
    ASSERT_TRUE(turn) << c.what;
    EXPECT_EQ(turn->kind, c.kind) << c.what;
    EXPECT_EQ(turn->infoShown, c.info) << c.what;
    EXPECT_EQ(turn->linkShown, c.link) << c.what;
  }
}

// The engine writes what the report says of a turn, in the form of the
// front end's rules, and hands back what the screen shows: the verdict, the
// points and, in the terminal, what follows them. An information page is
// recorded as read, alike in both.
TEST_F(ExamEngineTest, EachTurnIsReportedInTheFrontEndsForm) {
  settings.shuffleOptions = false;
  settings.retryMode = false;
  const ExamPresentation log = questionLogPresentation();
  auto withOptions = choice({"a"}, {"b"});
  withOptions->info = "I";
  withOptions->link = "L";
  const auto page = choice({}, {});
  const struct {
    const char* what;
    const ExamPresentation& rules;
    std::shared_ptr<Obj_Block> question;
    // The report after the introduction, "@" standing for the points text.
    std::string report;
    std::string verdict;
    bool recorded;
  } cases[] = {
      {"the terminal", kTerminalPresentation, withOptions,
       "\n\n\nQ\n\n1. a\n2. b\n\n\nQ\n\n1.[a]\n2. b\n\nRight Answer!!!\n\nInfo: \nI\n\nLink: L\n\nTotal Points: @\n",
       "Q\n\n1.[a]\n2. b\n\nRight Answer!!!\n\n", true},
      {"the window", log, withOptions,
       "Q \n1.[a]\n2. b\n\nRight Answer!!!\n\nInfo:\nI\n\nTotal Points: @\n\n\nWindow Info:\nnoted\n\n",
       "1.[a]\n2. b\n\nRight Answer!!!\n\n", true},
      {"the terminal, an information page", kTerminalPresentation, page,
       "\n\n\nQ\n\n\n\nQ\n\nInformation page: nothing to answer...\n\nTotal Points: @\n",
       "Q\n\nInformation page: nothing to answer...\n\n", true},
      {"the window, an information page", log, page,
       "Q \n\nInformation page: nothing to answer...\n\nInfo:\n\n\nTotal Points: @\n\n\nWindow Info:\nnoted\n\n",
       "\nInformation page: nothing to answer...\n\n", true},
  };
  for (const auto& c : cases) {
    timing.start = systemClocks().steadyNanoseconds();
    ExamEngine engine(c.rules, settings, {c.question}, "intro\n", 1, timing);
    const std::optional<ExamTurn> turn = engine.next();
    ASSERT_TRUE(turn) << c.what;
    engine.questionShown(*turn);
    const TurnResult result = engine.answerChoice(*turn, 0, "noted\n");
    std::string expected = "intro\n" + c.report;
    if (const size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, result.pointsText);
    EXPECT_EQ(engine.report(), expected) << c.what;
    EXPECT_EQ(result.verdict, c.verdict) << c.what;
    EXPECT_EQ(result.reportDue, c.recorded) << c.what;
    EXPECT_EQ(engine.tally().done, 1) << c.what;
    EXPECT_EQ(engine.tally().information, c.question == page ? 1 : 0) << c.what;
    EXPECT_EQ(result.pointsText.empty(), !c.recorded) << c.what;
    if (c.recorded) {
      const double points = c.question == withOptions ? 20 : 0;
      EXPECT_TRUE(result.pointsText.starts_with(formatPoints(points, points) + "\n")) << c.what;
    }
    // The terminal's page goes on with the points, which the report keeps.
    if (&c.rules == &kTerminalPresentation) {
      EXPECT_TRUE(result.afterVerdict.ends_with("secs...\n")) << c.what;
      EXPECT_EQ(engine.report().ends_with(result.afterVerdict), c.recorded) << c.what;
    }
  }
}

// A student who ends the run instead of answering leaves the report as the
// question's showing left it: nothing was judged, recorded or reported.
TEST_F(ExamEngineTest, EndingTheRunInsteadOfAnsweringReportsNothing) {
  auto written = choice({}, {});
  written->checkWritten = true;
  written->writtenAnswers = {{"ls"}};
  for (const ExamPresentation& rules : {kTerminalPresentation, questionLogPresentation()}) {
    ExamEngine engine(rules, settings, {written}, "intro\n", 1, timing);
    const std::optional<ExamTurn> turn = engine.next();
    ASSERT_TRUE(turn);
    engine.questionShown(*turn);
    const std::string shown = engine.report();
    const TurnResult result = engine.answerWritten(*turn, {":q!", ":q!"}, "noted\n");
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(engine.report(), shown);
    EXPECT_EQ(engine.tally().done, 0);
    EXPECT_FALSE(result.reportDue);
  }
}

// Where the rules say so, a typed answer is shown and reported with its
// blanks collapsed and its ends trimmed; either way it is judged alike.
TEST_F(ExamEngineTest, TypedBlanksAreCollapsedWhereTheRulesSay) {
  auto written = choice({}, {});
  written->writtenAnswers = {{"ls -l"}, {"pwd"}};
  const std::vector<std::string> typed = {"  ls\t -l", "pwd\u00a0 "};
  const struct {
    bool collapse;
    std::vector<std::string> handedIn;
    bool right;
  } cases[] = {
      {true, {"ls -l", "pwd"}, true},
      {false, typed, true},
  };
  // A no-break space inside a line is kept as typed, and judged as a blank.
  const std::vector<std::string> noBreak = {"ls\u00a0-l", "pwd"};
  ExamPresentation window = kTerminalPresentation;
  window.collapseTypedBlanks = true;
  const WrittenVerdict kept = ExamEngine(window, settings, {}, "", 1, timing).judgeWritten(*written, noBreak);
  EXPECT_EQ(kept.typed, noBreak);
  EXPECT_TRUE(kept.outcome.right);
  for (const auto& c : cases) {
    ExamPresentation rules = kTerminalPresentation;
    rules.collapseTypedBlanks = c.collapse;
    const ExamEngine engine(rules, settings, {}, "", 1, timing);
    const WrittenVerdict verdict = engine.judgeWritten(*written, typed);
    EXPECT_EQ(verdict.typed, c.handedIn) << c.collapse;
    EXPECT_EQ(verdict.outcome.right, c.right) << c.collapse;
  }
}

// The closing text is the engine's, in the front end's form: the terminal
// closes with its end time and farewells; the window with its points, the
// final grade without the last question's gain (in the report as on its
// closing screen); a window's run of flash cards with its farewells alone.
TEST_F(ExamEngineTest, TheClosingTextInEachForm) {
  settings.shuffleOptions = false;
  const struct {
    const char* what;
    ExamPresentation rules;
    bool mental, answered;
    const char* begins;
    const char* ends;
  } cases[] = {
      {"the terminal", kTerminalPresentation, false, true, "\nEnded at: ", "\nBye Bye!!!\nFinito\n"},
      {"the window, nothing answered", questionLogPresentation(), false, false, "Ended at: ",
       "\n\nTotal Points: 0%\nFinito\nBye Bye!!!\n\n"},
      {"the window", questionLogPresentation(), false, true, "Ended at: ", "Finito\nBye Bye!!!\n\n"},
      {"the window's cards", questionLogPresentation(), true, true, kMentalModeClosing, kMentalModeClosing},
  };
  for (const auto& c : cases) {
    settings.mentalMode = c.mental;
    timing.start = systemClocks().steadyNanoseconds();
    ExamEngine engine(c.rules, settings, {choice({"a"}, {"b"})}, "", 1, timing);
    if (c.answered) {
      const std::optional<ExamTurn> turn = engine.next();
      ASSERT_TRUE(turn) << c.what;
      engine.answerChoice(*turn, 0);
    }
    const ClosingTexts closing = engine.closing();
    EXPECT_TRUE(closing.text.starts_with(c.begins)) << c.what << closing.text;
    EXPECT_TRUE(closing.text.ends_with(c.ends)) << c.what << closing.text;
    EXPECT_EQ(closing.screen, closing.text) << c.what;
    EXPECT_EQ(closing.text.find("(+"), std::string::npos) << c.what;
  }
}

// A temporary report that no folder takes is said at once, the first time
// only, with where it failed and whom to call; the front end shows it too.
TEST_F(ExamEngineTest, ATemporaryReportWrittenNowhereIsSaidOnceWithWhomToCall) {
  qmtest::TempDir dir;
  qmtest::ScopedEnvironment environment;
  environment.set("HOME", dir.file("no-home"));
  environment.set("TMPDIR", dir.file("no-tmp"));
  ExamRunState state;
  state.files = qmtest::fixtureKeys();
  state.files.currentFile = dir.file("gone/exam.txt");
  state.files.reportPassword = "report";
  settings.writeReport = true;
  ExamEngine engine(kTerminalPresentation, settings, {choice({"a"}, {"b"})}, "", 1, timing, std::move(state));
  testing::internal::CaptureStdout();
  const std::string first = engine.saveTemporaryReport();
  const std::string second = engine.saveTemporaryReport();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(first.starts_with("The report couldn't be saved as \"" + dir.file("gone/exam.txt.temp.startedAt.")))
      << first;
  EXPECT_TRUE(first.ends_with(std::string("...\n") + kCallTheTeacher + "\n")) << first;
  EXPECT_EQ(second, "");
  EXPECT_EQ(out, first);
}

}  // namespace
}  // namespace qm
