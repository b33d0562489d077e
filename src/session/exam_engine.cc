/*
 * Drives one run from question to closing. next() takes each question from the queue, classifies
 * it, and resolves its options, student and information flags. questionShown() appends the
 * question's page to the report. answerChoice, answerWritten and pageRead judge the answer, settle
 * whether the question comes back, and hand off to close(), which records it in the tally, the
 * queue and the class list and appends the verdict and points to report_. Each public step tells
 * protocol_ which call it was and which run step it leaves, so the order is checked.
 * saveTemporaryReport() writes report_ between turns, and closing() then finish() end the run.
 */
#include "session/exam_engine.h"

#include <cstdio>
#include <utility>

#include "config/report_place.h"
#include "config/settings.h"
#include "security/report_files.h"
#include "session/choice_verdict_texts.h"
#include "session/closing_texts.h"
#include "session/students.h"
#include "session/turn_texts.h"
#include "session/uploads.h"
#include "session/verdict_words.h"
#include "util/float_range.h"
#include "util/text.h"
#include "util/time_format.h"

namespace qm {

// Mental mode, a right answer, an information page, a card without options and a flash card never
// come back, and neither does anything when retries are off. Otherwise practice brings back every
// other answer, while an exam brings back only a skipped one. For example, a wrong answer with
// retries on comes back in practice but not in an exam.
bool comesBack(const AnswerOutcome& outcome, const RunSettings& run) {
  if (!run.retryMode || run.mentalMode || outcome.right || outcome.information || outcome.withoutOptions ||
      outcome.flashCard)
    return false;
  return !run.examMode || outcome.skipped;
}

// Reads askedAgain, so settle() must set it first. Only a skipped answer promises anything: a
// wrong answer that comes back says nothing.
bool promisesRetry(const AnswerOutcome& outcome, const RunSettings& run) {
  if (!outcome.skipped) return false;
  // An empty answer in practice comes back all the same; only an exam says so.
  if (outcome.nothingTyped) return outcome.askedAgain && run.examMode;
  return outcome.askedAgain;
}

// The presentation and settings are copied into const members, so later changes to the caller's
// values never reach the run; timing is held by reference.
ExamEngine::ExamEngine(const ExamPresentation& presentation, const RunSettings& run, QuestionList questions,
                       std::string report, int32_t questionCount, RunTiming& timing, ExamRunState state)
    : presentation_(presentation),
      run_(run),
      queue_(std::move(questions)),
      report_(std::move(report)),
      questionCount_(questionCount),
      timing_(timing),
      state_(std::move(state)) {}

namespace {

// The order decides the kind: empty text wins over everything, and mental mode turns even an
// information page into a card. Only after that is the information test made, before choosing
// written or choice.
QuestionKind questionKind(const Obj_Block& question, const RunSettings& run) {
  if (question.text.empty()) return QuestionKind::kNoText;
  if (run.mentalMode) return QuestionKind::kCard;
  if (isInformationPage(question)) return QuestionKind::kInformation;
  return question.checkWritten ? QuestionKind::kWritten : QuestionKind::kChoice;
}

}  // namespace

std::optional<ExamTurn> ExamEngine::next() {
  const bool screenText = presentation_.reportForm == ExamPresentation::ReportForm::kScreenText;
  // started_ makes the three opening newlines of the terminal report happen once, before the first
  // question.
  if (!started_ && screenText) report_ += "\n\n\n";
  started_ = true;
  ExamTurn turn;
  // queue_.next sets retryPassBegins when the question opens a pass over returning questions; a
  // null question means the turns are over.
  turn.question = queue_.next(turn.retryPassBegins);
  if (!turn.question) {
    protocol_.take(EngineCall::kNext, RunStep::kTurnsOver);
    return std::nullopt;
  }
  if (turn.retryPassBegins && screenText) report_ += "\n\n\n";
  const Obj_Block& question = *turn.question;
  turn.kind = questionKind(question, run_);
  // An untitled question gets no options, student or flags. In the terminal form its added newline
  // leaves the report ahead of its temporary copy, hence kReportDue there and kBetweenTurns
  // otherwise.
  if (turn.kind == QuestionKind::kNoText) {
    // The terminal's report keeps its blank line, which its temporary copy
    // is to hold too.
    if (screenText) report_ += "\n";
    protocol_.take(EngineCall::kNext, screenText ? RunStep::kReportDue : RunStep::kBetweenTurns);
    return turn;
  }
  turn.options = shownOptions(question, run_.shuffleOptions, state_.clocks);
  const bool classList = classListInUse(run_);
  // Only questions with text get this far, so an untitled question uses up no student's turn.
  if (classList && !state_.classList.names.empty()) turn.student = nextStudent(state_.classList, state_.clocks);
  // For example, practice with a class list under a presentation without infoBesideClassList gives
  // infoShown false, and so linkShown false.
  turn.infoShown = !run_.examMode && (presentation_.infoBesideClassList || !classList);
  turn.linkShown = turn.infoShown && presentation_.linkShown;
  protocol_.take(EngineCall::kNext, RunStep::kTurnGiven);
  return turn;
}

void ExamEngine::stop() {
  protocol_.take(EngineCall::kStop, RunStep::kTurnsOver);
  // Drops the rest of the queue, questions due to come back included, so next() returns nothing
  // after this.
  queue_.stop();
}

TurnResult ExamEngine::answered(TurnResult result) {
  // A quit leaves the question shown, for the front end to stop the run.
  RunStep after = RunStep::kQuestionShown;
  // reportDue comes from close(); a recorded turn must then be followed by saveTemporaryReport.
  if (!result.quit) after = result.reportDue ? RunStep::kReportDue : RunStep::kBetweenTurns;
  protocol_.take(EngineCall::kAnswer, after);
  return result;
}

void ExamEngine::settle(AnswerOutcome& outcome) const {
  outcome.askedAgain = comesBack(outcome, run_);
  outcome.retryPromised = promisesRetry(outcome, run_);
  // An answer that comes back earns its points when it is answered again.
  if (outcome.askedAgain) outcome.earned = 0;
}

ChoiceVerdict ExamEngine::judgeChoice(const Obj_Block& question, const std::vector<std::string>& options,
                                      int32_t chosen) const {
  ChoiceVerdict verdict = choiceVerdict(question, options, chosen, run_);
  settle(verdict.outcome);
  return verdict;
}

WrittenVerdict ExamEngine::judgeWritten(const Obj_Block& question, std::vector<std::string> typed) const {
  if (presentation_.collapseTypedBlanks) {
    std::string text;
    // The lines are joined with newlines, tidied as one text, then split again, so each line is
    // judged as tidyTypedAnswer leaves it.
    for (size_t i = 0; i < typed.size(); ++i) text += (i == 0 ? "" : "\n") + typed[i];
    tidyTypedAnswer(text);
    typed = splitByString(text, "\n");
  }
  WrittenVerdict verdict = writtenVerdict(question.writtenAnswers, std::move(typed), question.points, run_);
  // A quit is not settled: it neither comes back nor loses its points.
  if (!verdict.quit) settle(verdict.outcome);
  return verdict;
}

std::string ExamEngine::questionShown(const ExamTurn& turn, const std::string& pictureNote) {
  const Obj_Block& question = *turn.question;
  std::string shown;
  // The terminal form puts the student's name line before the full page; the other form logs only
  // the question text for the student.
  if (presentation_.reportForm == ExamPresentation::ReportForm::kScreenText) {
    const std::string name = turn.student.empty() ? "" : turn.student + ":\n";
    shown = name + questionPage(question, turn.options.texts, turn.kind == QuestionKind::kCard, run_.terminalEntryOne,
                                 pictureNote);
  } else {
    shown = questionTextFor(question.text, turn.student) + "\n";
  }
  report_ += shown;
  protocol_.take(EngineCall::kQuestionShown, RunStep::kQuestionShown);
  return shown;
}

TurnResult ExamEngine::answerChoice(const ExamTurn& turn, int32_t chosen, const std::string& frontEndLog) {
  // An information page is simply read, so chosen is ignored.
  if (turn.kind == QuestionKind::kInformation) return pageRead(turn, frontEndLog);
  const ChoiceVerdict verdict = judgeChoice(*turn.question, turn.options.texts, chosen);
  const bool card = turn.kind == QuestionKind::kCard;
  VerdictTexts texts = presentation_.reportForm == ExamPresentation::ReportForm::kScreenText
                           ? terminalChoiceTexts(verdict, *turn.question, card, run_.terminalEntryOne)
                           : windowChoiceTexts(verdict);
  return answered(close(turn, verdict.outcome, std::move(texts), frontEndLog));
}

TurnResult ExamEngine::answerWritten(const ExamTurn& turn, std::vector<std::string> typed,
                                     const std::string& frontEndLog) {
  const WrittenVerdict verdict = judgeWritten(*turn.question, std::move(typed));
  // On a quit nothing reaches close(): no tally, no report, and the protocol stays at
  // kQuestionShown.
  if (verdict.quit) {
    TurnResult quit;
    quit.quit = true;
    return answered(quit);
  }
  return answered(close(turn, verdict.outcome, writtenVerdictTexts(verdict, presentation_.writtenLayout), frontEndLog));
}

TurnResult ExamEngine::pageRead(const ExamTurn& turn, const std::string& frontEndLog) {
  // A read page is marked as information, and comesBack never returns true for information.
  const AnswerOutcome read{.information = true};
  VerdictTexts texts = presentation_.reportForm == ExamPresentation::ReportForm::kScreenText
                           ? terminalInformationTexts(*turn.question)
                           : windowInformationTexts();
  return answered(close(turn, read, std::move(texts), frontEndLog));
}

TurnResult ExamEngine::close(const ExamTurn& turn, const AnswerOutcome& outcome, VerdictTexts verdict,
                             const std::string& frontEndLog) {
  TurnResult result;
  result.outcome = outcome;
  result.verdict = std::move(verdict.screen);
  // The report's form of the verdict is appended even when the turn then records nothing.
  report_ += verdict.report;
  const bool card = turn.kind == QuestionKind::kCard;
  // A card with nothing to choose (a written question's, an information
  // page's) only shows its answer: nothing is recorded.
  if (card && outcome.withoutOptions) return result;
  // Recording comes before the points text so pointsAndProgress reads the updated total.
  record(turn.question, outcome);
  result.reportDue = true;
  // Cards get no points line; lastPointsText_ keeps the last one for the window's closing.
  if (!card) {
    result.pointsText = pointsAndProgress(outcome.earned);
    lastPointsText_ = result.pointsText;
  }
  if (presentation_.reportForm == ExamPresentation::ReportForm::kScreenText) {
    std::string after = infoAndLink(*turn.question, turn.infoShown, turn.linkShown);
    // The terminal appends the same afterVerdict to the page and to the report, so the two stay
    // alike.
    if (!card) after += kTotalPointsLabel + result.pointsText;
    result.afterVerdict = after + "\n";
    report_ += result.afterVerdict;
  } else {
    // The window form reports the info, the points and the front end's log instead.
    report_ += reportPointsBlock(turn.question->info, result.pointsText, turn.infoShown);
    report_ += windowInfoBlock(frontEndLog);
  }
  return result;
}

void ExamEngine::cardShown(const ExamTurn& turn) {
  // A window's card adds nothing to the report, so the run goes straight to kBetweenTurns. The
  // card is recorded as skipped without settle(), so comesBack is never consulted.
  protocol_.take(EngineCall::kCardShown, RunStep::kBetweenTurns);
  record(turn.question, AnswerOutcome{.skipped = true});
}

void ExamEngine::record(const std::shared_ptr<Obj_Block>& question, const AnswerOutcome& outcome) {
  // counts_ is keyed by the question's address, so every answer to a returning question shares one
  // entry.
  if (outcome.askedAgain) queue_.askAgain(question);
  countAnswer(tally_, counts_[question.get()], outcome);
  if (!classListInUse(run_)) return;
  StudentAnswer answer = StudentAnswer::kAnswered;
  // The first match wins: information, then skipped, then points that count for hi-scores, else
  // plain answered.
  if (outcome.information)
    answer = StudentAnswer::kInformation;
  else if (outcome.skipped)
    answer = StudentAnswer::kSkipped;
  else if (countsForHiScores(outcome))
    answer = StudentAnswer::kEarnedPoints;
  countStudentAnswer(state_.classList, answer);
}

std::string ExamEngine::pointsAndProgress(double gained) {
  return formatPoints(tally_.totalPoints, gained) + "\n" + progressLine();
}

std::string ExamEngine::progressLine() {
  // Each progress line moves the shared timing's end to now, so the caller's RunTiming holds the
  // last line's time.
  timing_.end = state_.clocks.steadyNanoseconds();
  return formatProgressLine(tally_, questionCount_, timing_);
}

std::optional<std::string> ExamEngine::closingHiScores() const {
  if (!classListInUse(run_)) return std::nullopt;
  return formatHiScores(state_.classList);
}

ClosingTexts ExamEngine::closing() {
  protocol_.take(EngineCall::kClosing, RunStep::kClosed);
  ClosingTexts texts;
  texts.endedAt = state_.clocks.wallSeconds();
  if (presentation_.reportForm == ExamPresentation::ReportForm::kScreenText) {
    texts.text = terminalClosingText(formatTime("%a %b %d %Y %H:%M:%S", texts.endedAt), closingHiScores());
    texts.screen = texts.text;
    return texts;
  }
  // Only the window form gets here: its card runs close with a fixed farewell, without points or
  // hi-scores.
  if (run_.mentalMode) {
    texts.text = texts.screen = kMentalModeClosing;
    return texts;
  }
  const std::optional<std::string> hiScores = closingHiScores();
  // The window uses a sortable date-time, the terminal a weekday-first one.
  const std::string endedAt = formatTime("%Y-%m-%d %H:%M:%S", texts.endedAt);
  // The final grade alone, without the gain of the last question.
  texts.text = windowClosingText(endedAt, closingPointsText(tally_.totalPoints, lastPointsText_), hiScores);
  texts.screen = texts.text;
  return texts;
}

std::string ExamEngine::saveTemporaryReport() {
  // The call is noted even with reports off, so the order check holds either way.
  protocol_.take(EngineCall::kSaveTemporaryReport, RunStep::kBetweenTurns);
  if (!run_.writeReport) return {};
  ReportPlace& place = reportPlace_;
  // The folder is copied beforehand because a failed write may move the place; when it changed,
  // the place's moved notice is returned.
  const std::string folder = place.folder;
  std::string path = reportFileName(state_.files, ".temp.startedAt." + state_.startStamp + ".report");
  // A report that cannot be written here moves to another folder (and says
  // so); no further failure line, as the next question writes it again.
  std::string failure;
  const bool saved =
      run_.examMode ? saveEncipheredReport(state_.files, place, path, report_, state_.clocks, &failure)
                     : saveReport(state_.files, place, path, report_, false, state_.clocks, &failure);
  // Only the first failure is printed and returned; later ones fall through to the folder
  // comparison.
  if (!saved && !unsavedSaid_) {
    // Written nowhere: the student can still have the teacher save the
    // run, which a power cut would lose unseen. Said once.
    unsavedSaid_ = true;
    const std::string notice = failure + kCallTheTeacher + "\n";
    std::fwrite(notice.data(), 1, notice.size(), stdout);
    std::fflush(stdout);
    return notice;
  }
  return place.folder == folder ? std::string() : place.movedNotice;
}

std::optional<FinalReport> ExamEngine::finish(const ClosingTexts& closing) {
  protocol_.take(EngineCall::kFinish, RunStep::kFinished);
  // A card run whose presentation keeps no report ends here, with no uploads either.
  if (run_.mentalMode && !presentation_.cardsKeepReport) return std::nullopt;
  const bool writeReport = run_.writeReport;
  // With reports off, the closing text joins the report only where the presentation says, and that
  // also decides what the report upload carries.
  if (writeReport || presentation_.closingAlwaysInReport) report_ += closing.text;
  std::optional<FinalReport> final;
  if (writeReport) {
    final.emplace();
    final->saved = saveFinalReport(state_.files, reportPlace_, report_, &final->said, closing.endedAt);
  }
  std::fflush(stdout);
  // A run without points has no grade to give.
  if (!run_.mentalMode) startGradeUpload(state_.uploads, clampToFloat(tally_.totalPoints));
  startReportUpload(state_.uploads, state_.files, report_,
                    writeReport ? std::nullopt : std::optional<std::time_t>(closing.endedAt));
  return final;
}

}  // namespace qm
