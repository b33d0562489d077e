// The exam engine: the rules of one run, once, for both front ends.
//
// It owns the queue of questions (a first pass, then the questions that come
// back while retries are on), whose turn it is in the class list, the
// judging of each answer, the tally with the points and progress lines, the
// report of the run with its temporary copy after every question, the
// closing text, and the end of the run: the hi-scores, the final report,
// the grade and the uploads. It knows nothing of terminals or windows: a
// front end asks it for the next question, resolved (how it is asked, its
// options in the order shown, the student, whether its information may
// show), shows it, collects the answer and hands it back. The engine judges
// and records it, writes what the report says of the turn, and returns the
// turn's result as a value (the outcome, the verdict as the screen shows it,
// the points text) for the front end to show. Only the engine writes the
// report. What decides an answer, its points and its counts is the engine's
// alone; where the front ends show a run apart on purpose, their
// ExamPresentation says how.
//
// The calls come in one order, the same for both front ends (exam_protocol.h):
//   next()                      a question, or nothing when the turns are over
//   questionShown(turn)         the report takes its page
//   answerChoice / answerWritten / pageRead (a window's card: cardShown)
//   saveTemporaryReport()       exactly when temporaryReportDue() says so
//   ... the next turn, or stop() to end the turns early, then
//   closing(), finish(closing)  once each.
// The engine keeps the order and notes the first call out of it
// (protocolFault), which the front ends' tests fail on.
//
// One engine per run, on the main thread. It reads the run settings it was
// made with and keeps the run's state it was made with (ExamRunState: the
// class list with its counts, the start stamp, where the uploads go, the
// clocks it reads, the exam in use) and hands it back (runState); it moves the
// session's clock record on with each progress line, and writes the report
// files under the keys and names of the exam in use, to the report place it
// owns.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/report_place.h"
#include "config/settings.h"
#include "questions/question_list.h"
#include "session/choice_verdict.h"
#include "session/exam_protocol.h"
#include "session/exam_presentation.h"
#include "session/exam_tally.h"
#include "session/question_queue.h"
#include "session/run_timing.h"
#include "session/shown_options.h"
#include "session/students.h"
#include "session/uploads.h"
#include "session/written_verdict.h"
#include "util/clock.h"

namespace qm {

/// How a question is asked, the same in both front ends.
enum class QuestionKind {
  /// Options to choose one from.
  kChoice,
  /// A typed answer, judged line by line.
  kWritten,
  /// An information page (isInformationPage): shown to be read, with
  /// nothing to answer.
  kInformation,
  /// Mental mode: the question, then its answer, as flash cards.
  kCard,
  /// A question without text: nothing is shown or asked, and nothing
  /// recorded.
  kNoText,
};

/// One question to ask, resolved for the front end that shows it.
struct ExamTurn {
  std::shared_ptr<Obj_Block> question;
  QuestionKind kind = QuestionKind::kChoice;
  /// The options in the order shown, with which are right.
  ShownOptions options;
  /// The student whose turn it is, with a class list; else empty. A question
  /// without text takes no turn.
  std::string student;
  /// Whether the question's information and link may show after the
  /// verdict.
  bool infoShown = false;
  bool linkShown = false;
  /// The question opens a pass over questions that came back.
  bool retryPassBegins = false;
};

/// What became of one answer a front end handed back.
struct TurnResult {
  /// The student ended the run instead of answering (":q!" twice): nothing
  /// was judged, recorded or reported.
  bool quit = false;
  AnswerOutcome outcome;
  /// The verdict as the front end's screen shows it; the report holds its
  /// own form.
  std::string verdict;
  /// "46.67% (+6.67%)\n" and the progress line, when the answer was counted
  /// with its points; else empty.
  std::string pointsText;
  /// What the terminal's page shows after the verdict: the information, the
  /// link and the points line where the turn shows them (the report holds
  /// them too); nothing after a card.
  std::string afterVerdict;
  /// The report holds a recorded answer: its temporary copy is due once the
  /// front end showed the turn (saveTemporaryReport).
  bool reportDue = false;
};

/// The closing text of a run, in the front end's form.
struct ClosingTexts {
  /// What joins the report and standard output.
  std::string text;
  /// What the closing screen shows: the text (in the window's form both
  /// carry the final grade alone, without the last question's gain).
  std::string screen;
  /// When the run ended, as "Ended at" shows it: the final report is named
  /// by it.
  std::time_t endedAt = 0;
};

/// The final report as the end of the run left it.
struct FinalReport {
  /// Written in both forms.
  bool saved = false;
  /// The line printed about it.
  std::string said;
};

/// What a run of the engine starts from besides its questions, which the
/// engine keeps as the run goes.
struct ExamRunState {
  /// The class list with its counts; no names without one.
  StudentsList classList;
  /// When the run started, as its temporary report is named
  /// ("20260102_030405").
  std::string startStamp;
  /// Where the grade and the report go when the run ends; nowhere without a
  /// web login.
  UploadTarget uploads;
  /// What the run reads the time from: the steady clock of its progress
  /// lines, the wall clock of its end, and the seed of the options' and the
  /// class list's shuffles. A run hands in the clocks its entry made.
  Clocks clocks = systemClocks();
  /// The exam in use: its reports are enciphered under its report password
  /// and named after its file.
  ExamInUse files;
};

class ExamEngine {
 public:
  /// Runs `questions` in their order under `run`, the run's settings once
  /// settled, which it keeps. `report` is the report text so far (the
  /// introduction); `questionCount` the number of questions loaded, for the
  /// progress line. `timing` must outlive the engine. `state` is the run's
  /// class list, start stamp, clocks and exam in use.
  ExamEngine(const ExamPresentation& presentation, const RunSettings& run, QuestionList questions, std::string report,
             int32_t questionCount, RunTiming& timing, ExamRunState state = {});
  ExamEngine(const ExamEngine&) = delete;
  ExamEngine& operator=(const ExamEngine&) = delete;

  /// The next question, resolved, or nothing when the run is over. The
  /// report marks the start of the run and of each pass, and a question
  /// without text, as its form says.
  std::optional<ExamTurn> next();

  /// The question of `turn` is about to show: the report takes it in its
  /// form, which this returns. The terminal shows it as it is: the page of
  /// the question (the student's name, the question, `pictureNote` (what the
  /// front end has to say of the question's picture, or nothing) and the
  /// options).
  std::string questionShown(const ExamTurn& turn, const std::string& pictureNote = {});

  /// The student chose option `chosen` (from 0; out of range for none) of
  /// the turn's options. `frontEndLog` is what the front end noted while
  /// the question was asked, for a report that keeps it. The answer is
  /// judged, recorded (a card with nothing to choose records nothing) and
  /// reported; an information page is read (pageRead).
  TurnResult answerChoice(const ExamTurn& turn, int32_t chosen, const std::string& frontEndLog = {});
  /// The student typed `typed`, one string a line; as answerChoice.
  TurnResult answerWritten(const ExamTurn& turn, std::vector<std::string> typed,
                           const std::string& frontEndLog = {});
  /// The student read the information page of `turn` and went on: it is
  /// recorded as read, with no points, and reported; as answerChoice.
  TurnResult pageRead(const ExamTurn& turn, const std::string& frontEndLog = {});

  /// Ends the run early (":q!", the end of input, a quit): no further
  /// question, not even one that was to come back.
  void stop();

  /// Judges option `chosen` (from 0; out of range for none) of `options` as
  /// the student saw them.
  ChoiceVerdict judgeChoice(const Obj_Block& question, const std::vector<std::string>& options,
                            int32_t chosen) const;
  /// Judges the lines the student typed, as the presentation shows them
  /// (collapseTypedBlanks), which judges them alike.
  WrittenVerdict judgeWritten(const Obj_Block& question, std::vector<std::string> typed) const;

  /// The flash card of `turn` was shown in a window, which asks nothing of
  /// it: it is recorded as shown, with no answer, and reported nowhere.
  void cardShown(const ExamTurn& turn);

  const ExamTally& tally() const { return tally_; }
  /// The run settings it was made with.
  const RunSettings& settings() const { return run_; }
  /// The run's class list, counted so far, and its start stamp.
  const ExamRunState& runState() const { return state_; }

  /// The hi-scores of the class list, which close a run that has one;
  /// nothing otherwise.
  std::optional<std::string> closingHiScores() const;

  /// The closing text of the run, ended now, with the hi-scores of its class
  /// list.
  ClosingTexts closing();

  /// The report of the run so far.
  const std::string& report() const { return report_; }
  /// The report holds a turn its temporary copy lacks (a recorded answer;
  /// in the terminal's report also the blank line of a question without
  /// text): the front end calls saveTemporaryReport before anything else.
  bool temporaryReportDue() const { return protocol_.reportDue(); }
  /// The first call that came out of the order above, or empty.
  const std::string& protocolFault() const { return protocol_.fault(); }
  /// With reports on, writes the report so far as the temporary report:
  /// reportFileName of ".temp.startedAt.", the run's start stamp and ".report". In exam
  /// mode only its enciphered form is written, since a plain copy would show
  /// the right answers of skipped questions that come back later. What the
  /// run was told when this write moved the reports to another folder, or,
  /// the first time it could be written nowhere, where it failed and that
  /// the student is to call the teacher (kCallTheTeacher, also said on
  /// standard output): a window shows it too. Else empty.
  std::string saveTemporaryReport();

  /// The end of the run: the closing text joins the report (as the presentation
  /// say), the final report is written when reports are on (named by the end
  /// time of `closing`), the uploads start with the grade (no grade in
  /// mental mode, which counts no points), a report that is uploaded while
  /// reports are off being kept on the machine until the server confirms
  /// it; a run of cards that `presentation` keeps no report of ends with nothing.
  /// What became of the final report, when one was written.
  std::optional<FinalReport> finish(const ClosingTexts& closing);

 private:
  // Whether the answer comes back, and what it earns now.
  void settle(AnswerOutcome& outcome) const;
  // Records a judged answer: the tally, the queue when the question comes
  // back, and the student's count with a class list. The report is left as
  // it is.
  void record(const std::shared_ptr<Obj_Block>& question, const AnswerOutcome& outcome);
  // "46.67% (+6.67%)\n" and the progress line, `gained` being what the
  // question just recorded earned.
  std::string pointsAndProgress(double gained);
  // The progress line alone.
  std::string progressLine();
  // Records a judged answer and reports the turn: `verdict` in both forms.
  TurnResult close(const ExamTurn& turn, const AnswerOutcome& outcome, VerdictTexts verdict,
                   const std::string& frontEndLog);
  // An answer handed back: where it leaves the run.
  TurnResult answered(TurnResult result);

  const ExamPresentation presentation_;
  const RunSettings run_;
  QuestionQueue queue_;
  std::string report_;
  const int32_t questionCount_;
  RunTiming& timing_;
  ExamTally tally_;
  QuestionCounts counts_;
  bool started_ = false;
  // The points text of the last answer counted with its points.
  std::string lastPointsText_;
  // The student was told that the temporary report is written nowhere.
  bool unsavedSaid_ = false;
  ExamProtocol protocol_;
  ExamRunState state_;
  // Where the run's reports go and the files it rewrites, moved on by every
  // report written.
  ReportPlace reportPlace_;
};

/// Whether an answer comes back later in the run: with retries on and
/// outside mental mode, an answer that is not right (in an exam only a
/// skipped one), unless it is an information page read or a flash card (a
/// card is for practice: it is not asked again).
bool comesBack(const AnswerOutcome& outcome, const RunSettings& run);

/// Whether the verdict of an answer says that the question comes back: a
/// skipped answer that does, except that an empty written answer says so
/// only in an exam.
bool promisesRetry(const AnswerOutcome& outcome, const RunSettings& run);

}  // namespace qm
