#include "terminal/console_questions.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "questions/question_list.h"
#include "terminal/answer_line_editor.h"
#include "session/config_entries.h"
#include "terminal/console_keys.h"
#include "terminal/terminal_texts.h"
#include "session/verdict_words.h"
#include "util/screen.h"
#include "util/time_format.h"

namespace qm {

namespace {

// What the terminal shows of the run since it was last cleared, to draw it
// again when the run is taken up after Ctrl+Z.
class Screen {
 public:
  explicit Screen(std::string shown) : shown_(std::move(shown)) {}
  void print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    shown_ += text;
  }
  /// The screen and its scroll-back are cleared.
  void clear() {
    clearScreen();
    clearScrollback();
    shown_.clear();
  }
  /// "\033[2J\033[H" (the scroll-back stays) and `text`.
  void begin(const std::string& text) {
    std::fputs("\033[2J\033[H", stdout);
    shown_.clear();
    print(text);
  }
  /// `text` is on the screen, written by someone else.
  void shownToo(const std::string& text) { shown_ += text; }
  const std::string& shown() const { return shown_; }
  /// The next key pressed on the page.
  KeySequence nextKey() {
    return nextPageKey([this] {
      const std::string again = "\033[2J\033[H" + shown_;
      std::fwrite(again.data(), 1, again.size(), stdout);
    });
  }

 private:
  std::string shown_;
};

// Asks `question` as a list of options (or a card, in mental mode) once the
// student pressed a key for it: the outcome, or nothing when input ended.
std::optional<AnswerOutcome> askChoice(Screen& screen, ExamEngine& engine, const ExamTurn& turn) {
  const Obj_Block& question = *turn.question;
  const bool mental = turn.kind == QuestionKind::kCard;
  const KeySequence key = screen.nextKey();
  if (key.empty()) return std::nullopt;
  screen.begin("");
  const auto print = [&screen](const std::string& text) { screen.print(text); };
  const int32_t chosen = (key.size() == 1 ? digitKeyValue(key[0]) : 0) - 1;
  const ChoiceVerdict verdict = engine.judgeChoice(question, turn.options.texts, chosen);

  const std::string name = turn.student.empty() ? "" : turn.student + ":\n";
  if (terminalEntryIsOne() && mental) print(name);
  print(cardAnswer(question));
  if (mental) print("\033[1A");
  if (!question.wrongOptions.empty()) print(name);
  const VerdictTexts texts = terminalChoiceTexts(verdict, question);
  print((terminalEntryIsOne() ? "" : name) + texts.screen);
  engine.report() += texts.report;
  return verdict.outcome;
}

// Asks a written question: the outcome, or nothing when the run ends here.
std::optional<AnswerOutcome> askWritten(Screen& screen, ExamEngine& engine, const ExamTurn& turn) {
  const Obj_Block& question = *turn.question;
  std::vector<std::string> lines;
  if (!readAnswerLines(lines, screen.shown())) return std::nullopt;
  // What the answer echoed is on the screen too.
  for (const std::string& line : lines) screen.shownToo(line + "\n");
  std::string shown;
  if (terminalEntryIsOne()) {
    screen.clear();
    if (!turn.student.empty()) shown = turn.student + ":\n";
    shown += question.text + "\n\n";
  }
  const WrittenVerdict verdict = engine.judgeWritten(question, std::move(lines));
  if (verdict.quit) return std::nullopt;
  const VerdictTexts texts = writtenVerdictTexts(verdict, kTerminalWrittenLayout);
  screen.print(shown + texts.screen);
  engine.report() += texts.report;
  return verdict.outcome;
}

}  // namespace

void runConsoleQuestions(ExamEngine& engine) {
  std::string& report = engine.report();
  // The report begins with what the run showed before its first question.
  Screen screen(report);
  const auto print = [&screen](const std::string& text) { screen.print(text); };
  report += "\n\n\n";
  while (const std::optional<ExamTurn> turn = engine.next()) {
    if (turn->retryPassBegins) report += "\n\n\n";
    const Obj_Block& question = *turn->question;
    const bool card = turn->kind == QuestionKind::kCard;
    if (turn->kind == QuestionKind::kNoText) {
      print("\n");
      report += "\n";
      engine.saveTemporaryReport();
      continue;
    }

    if (screen.nextKey().empty()) return engine.stop();
    screen.clear();
    const std::string page =
        (turn->student.empty() ? "" : turn->student + ":\n") + questionPage(question, turn->options.texts);
    print(page);
    std::fflush(stdout);
    report += page;

    const std::optional<AnswerOutcome> outcome = turn->kind == QuestionKind::kWritten
                                                     ? askWritten(screen, engine, *turn)
                                                     : askChoice(screen, engine, *turn);
    if (!outcome) return engine.stop();
    if (outcome->withoutOptions) {
      // Nothing was asked: no verdict, only the count.
      if (!card) {
        engine.passOver();
        print(engine.progressLine() + "\n");
      }
      std::fflush(stdout);
      continue;
    }

    engine.record(turn->question, *outcome);
    std::string closing = infoAndLink(*turn);
    if (!card) closing += kTotalPointsLabel + engine.pointsAndProgress(outcome->earned);
    print(closing + "\n");
    std::fflush(stdout);
    report += closing + "\n";
    engine.saveTemporaryReport();
  }
}

std::optional<FinalReport> runExamInTerminal(std::string report, int32_t questionCount, RunTiming& timing) {
  ExamEngine engine(kTerminalRules, runSettings(), questionList(), std::move(report), questionCount, timing);
  runConsoleQuestions(engine);
  std::string closing;
  if (const std::optional<std::string> hiScores = engine.closingHiScores()) closing += "\n\n" + *hiScores + "\n";
  closing += "\nEnded at: " + formatNow("%a %b %d %Y %H:%M:%S") + "\n";
  closing += "Bye Bye!!!\nFinito\n";
  std::fwrite(closing.data(), 1, closing.size(), stdout);
  return engine.finish(closing);
}

}  // namespace qm
