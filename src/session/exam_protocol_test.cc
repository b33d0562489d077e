#include "session/exam_protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "gui/exam/gui_exam_runner.h"
#include "questions/config_section.h"
#include "session/exam_engine.h"
#include "session/students.h"
#include "terminal/console_questions.h"

namespace qm {
namespace {

std::shared_ptr<Obj_Block> choiceQuestionOf(const std::string& text) {
  auto q = std::make_shared<Obj_Block>();
  q->text = text;
  q->rightOptions = {"a"};
  q->wrongOptions = {"b"};
  q->points = 10;
  return q;
}

class ExamProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGlobalState();
  }

  RunTiming timing;
  // The run settings the test sets, as main would hand them down.
  RunSettings settings;
};

// Both front ends' orders, as their runners call the engine, run a whole
// exam without a call out of order; the temporary report is due after each
// recorded answer, and in the terminal's report after a question without
// text too.
TEST_F(ExamProtocolTest, BothFrontEndsOrdersKeepTheProtocol) {
  for (const ExamPresentation* rules : {&kTerminalPresentation, &kWindowPresentation}) {
    const bool terminal = rules == &kTerminalPresentation;
    ExamEngine engine(*rules, settings, {choiceQuestionOf("Q1"), choiceQuestionOf(""), choiceQuestionOf("Q2")},
                      "intro\n", 3, timing);
    int saves = 0;
    while (const std::optional<ExamTurn> turn = engine.next()) {
      if (turn->kind == QuestionKind::kNoText) {
        EXPECT_EQ(engine.temporaryReportDue(), terminal);
        if (engine.temporaryReportDue()) ++saves, engine.saveTemporaryReport();
        continue;
      }
      EXPECT_FALSE(engine.temporaryReportDue());
      engine.questionShown(*turn);
      engine.answerChoice(*turn, turn->options.texts[0] == "a" ? 0 : 1);
      EXPECT_TRUE(engine.temporaryReportDue());
      ++saves, engine.saveTemporaryReport();
      EXPECT_FALSE(engine.temporaryReportDue());
    }
    engine.finish(engine.closing());
    EXPECT_EQ(engine.protocolFault(), "") << terminal;
    EXPECT_EQ(saves, terminal ? 3 : 2);
  }
}

// A quit before the answer, a written quit (":q!" twice) and the end of the
// turns between two of them all close the run in order; mental mode's
// window cards need no page shown.
TEST_F(ExamProtocolTest, EndingsThatKeepTheProtocol) {
  auto written = choiceQuestionOf("W");
  written->checkWritten = true;
  written->writtenAnswers = {{"ls"}};
  const struct {
    const char* what;
    std::function<void(ExamEngine&)> drive;
  } cases[] = {
      {"stop before the answer",
       [](ExamEngine& engine) {
         const std::optional<ExamTurn> turn = engine.next();
         engine.questionShown(*turn);
         engine.stop();
       }},
      {"a written quit",
       [](ExamEngine& engine) {
         const std::optional<ExamTurn> turn = engine.next();
         engine.questionShown(*turn);
         if (engine.answerWritten(*turn, {":q!", ":q!"}).quit) engine.stop();
       }},
      {"the window's verdict page quit",
       [](ExamEngine& engine) {
         const std::optional<ExamTurn> turn = engine.next();
         engine.questionShown(*turn);
         engine.answerChoice(*turn, 0);
         if (engine.temporaryReportDue()) engine.saveTemporaryReport();
       }},
      {"a window's card",
       [](ExamEngine& engine) {
         const std::optional<ExamTurn> turn = engine.next();
         engine.cardShown(*turn);
       }},
  };
  for (const auto& c : cases) {
    const bool isWritten = std::string(c.what) == "a written quit";
    ExamEngine engine(kWindowPresentation, settings, {isWritten ? written : choiceQuestionOf("Q"), choiceQuestionOf("Q2")}, "", 2,
                      timing);
    c.drive(engine);
    engine.finish(engine.closing());
    EXPECT_EQ(engine.protocolFault(), "") << c.what;
  }
}

// Each call out of order is named with where the run stood, the first one
// only; the call is done all the same.
TEST_F(ExamProtocolTest, CallsOutOfOrderAreNamed) {
  const struct {
    const char* what;
    std::vector<EngineCall> calls;
    std::vector<RunStep> steps;
    const char* fault;
  } cases[] = {
      {"a save that is not due", {EngineCall::kNext, EngineCall::kSaveTemporaryReport},
       {RunStep::kTurnGiven, RunStep::kBetweenTurns}, "saveTemporaryReport with a question handed out"},
      {"an answer before its page", {EngineCall::kNext, EngineCall::kAnswer},
       {RunStep::kTurnGiven, RunStep::kReportDue}, "answer with a question handed out"},
      {"the next turn before a due save", {EngineCall::kNext, EngineCall::kQuestionShown, EngineCall::kAnswer,
        EngineCall::kNext},
       {RunStep::kTurnGiven, RunStep::kQuestionShown, RunStep::kReportDue, RunStep::kTurnGiven},
       "next with a temporary report due"},
      {"closing before a due save", {EngineCall::kNext, EngineCall::kQuestionShown, EngineCall::kAnswer,
        EngineCall::kClosing},
       {RunStep::kTurnGiven, RunStep::kQuestionShown, RunStep::kReportDue, RunStep::kClosed},
       "closing with a temporary report due"},
      {"finish without closing", {EngineCall::kFinish}, {RunStep::kFinished}, "finish with between turns"},
      {"closing twice", {EngineCall::kClosing, EngineCall::kClosing}, {RunStep::kClosed, RunStep::kClosed},
       "closing with closing"},
      {"only the first fault", {EngineCall::kAnswer, EngineCall::kFinish},
       {RunStep::kBetweenTurns, RunStep::kFinished}, "answer with between turns"},
  };
  for (const auto& c : cases) {
    ExamProtocol protocol;
    for (size_t i = 0; i < c.calls.size(); ++i) protocol.take(c.calls[i], c.steps[i]);
    EXPECT_EQ(protocol.fault(), c.fault) << c.what;
    EXPECT_EQ(protocol.step(), c.steps.back()) << c.what;
  }
}

// The engine notes a save that was not due, and still writes it.
TEST_F(ExamProtocolTest, TheEngineNotesASaveThatIsNotDue) {
  ExamEngine engine(kTerminalPresentation, settings, {choiceQuestionOf("Q")}, "", 1, timing);
  const std::optional<ExamTurn> turn = engine.next();
  engine.questionShown(*turn);
  EXPECT_EQ(engine.protocolFault(), "");
  engine.saveTemporaryReport();
  EXPECT_EQ(engine.protocolFault(), "saveTemporaryReport with a question shown");
}

}  // namespace
}  // namespace qm
