/*
 * Turns engine calls and run steps into readable names, and checks each call against the step the
 * run stands at. take() notes the first call that the current step does not allow as "<call> with
 * <step>", then moves the run to the step the caller gives whether or not the call was allowed, so
 * a run goes on past a fault.
 */
#include "session/exam_protocol.h"

namespace qm {

const char* engineCallName(EngineCall call) {
  switch (call) {
    case EngineCall::kNext: return "next";
    case EngineCall::kQuestionShown: return "questionShown";
    case EngineCall::kAnswer: return "answer";
    case EngineCall::kCardShown: return "cardShown";
    case EngineCall::kSaveTemporaryReport: return "saveTemporaryReport";
    case EngineCall::kStop: return "stop";
    case EngineCall::kClosing: return "closing";
    case EngineCall::kFinish: return "finish";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

namespace {

// Each phrase reads after "with" in a fault, as in "answer with a question handed out".
const char* runStepName(RunStep step) {
  switch (step) {
    case RunStep::kBetweenTurns: return "between turns";
    case RunStep::kTurnGiven: return "a question handed out";
    case RunStep::kQuestionShown: return "a question shown";
    case RunStep::kReportDue: return "a temporary report due";
    case RunStep::kTurnsOver: return "the turns over";
    case RunStep::kClosed: return "closing";
    case RunStep::kFinished: return "finish";
  }
  return "?";
}

}  // namespace

// At kReportDue only the save is allowed, at kClosed only finish, and at kFinished nothing.
bool ExamProtocol::allows(EngineCall call) const {
  switch (call) {
    case EngineCall::kNext:
      // Once the turns are over, next() only says so again.
      return step_ == RunStep::kBetweenTurns || step_ == RunStep::kTurnsOver;
    case EngineCall::kQuestionShown: return step_ == RunStep::kTurnGiven;
    case EngineCall::kAnswer: return step_ == RunStep::kQuestionShown;
    // A window's flash card may be reported before its page is shown.
    case EngineCall::kCardShown: return step_ == RunStep::kTurnGiven || step_ == RunStep::kQuestionShown;
    case EngineCall::kSaveTemporaryReport: return step_ == RunStep::kReportDue;
    case EngineCall::kStop:
      // stop() is refused while a save is due and once the run is closed or finished.
      return step_ == RunStep::kBetweenTurns || step_ == RunStep::kTurnGiven || step_ == RunStep::kQuestionShown ||
             step_ == RunStep::kTurnsOver;
    case EngineCall::kClosing: return step_ == RunStep::kBetweenTurns || step_ == RunStep::kTurnsOver;
    case EngineCall::kFinish: return step_ == RunStep::kClosed;
  }
  return false;
}

void ExamProtocol::take(EngineCall call, RunStep after) {
  // Only the first fault is kept. After answer from kBetweenTurns and then finish, the fault stays
  // "answer with between turns".
  if (fault_.empty() && !allows(call))
    fault_ = std::string(engineCallName(call)) + " with " + runStepName(step_);
  step_ = after;
}

}  // namespace qm
