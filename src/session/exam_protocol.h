// The order in which a front end calls the exam engine, kept by the engine:
// which call may come now, whether the temporary report is due, and the
// first call that came out of order.
//
// A run is turns, then its end. A turn: next() hands out a question; the
// front end shows it (questionShown), hands the answer back (answerChoice,
// answerWritten or pageRead; a window's flash card is cardShown, with no
// page reported) and, when the engine says the temporary report is due,
// saves it (saveTemporaryReport) before anything else. A question without
// text is no turn, but in the terminal's report its blank line makes the
// temporary report due as an answer does. stop() ends the turns between
// them or before an answer; next() handing out nothing ends them too. Then
// closing() and finish(), once each. A call out of order is noted and done
// all the same, so a run never breaks on it; the front ends' tests fail on
// it.
#pragma once

#include <string>

namespace qm {

/// The calls of the engine that the order governs.
enum class EngineCall {
  kNext,
  kQuestionShown,
  /// answerChoice, answerWritten or pageRead.
  kAnswer,
  kCardShown,
  kSaveTemporaryReport,
  kStop,
  kClosing,
  kFinish,
};

/// Where a run stands between two calls.
enum class RunStep {
  /// Before the first turn, and after a turn that left nothing to save.
  kBetweenTurns,
  /// next() handed out a question to show.
  kTurnGiven,
  kQuestionShown,
  /// The report holds a turn its temporary copy lacks.
  kReportDue,
  /// No further turn: next() handed out nothing, or stop().
  kTurnsOver,
  kClosed,
  kFinished,
};

class ExamProtocol {
 public:
  /// Whether `call` may come now.
  bool allows(EngineCall call) const;
  /// Takes `call`, after which the run stands at `after`; the first call that
  /// is not allowed is noted.
  void take(EngineCall call, RunStep after);

  RunStep step() const { return step_; }
  /// The temporary report is to be saved before the next call.
  bool reportDue() const { return step_ == RunStep::kReportDue; }
  /// The first call out of order ("saveTemporaryReport after next"), or
  /// empty while every call came in order.
  const std::string& fault() const { return fault_; }

 private:
  RunStep step_ = RunStep::kBetweenTurns;
  std::string fault_;
};

/// The call's name as the engine's header writes it.
const char* engineCallName(EngineCall call);

}  // namespace qm
