/*
 * Runs the terminal's question loop over an ExamEngine. For each turn it waits for a key, shows
 * the question page, and asks it as a choice or as a written answer. It then prints the verdict
 * and appends it, records the outcome, and prints the points and progress. The engine hands out
 * turns through next(), judges answers, and holds the report, which the loop extends and saves as
 * the temporary report after each question. runExamInTerminal builds the engine, runs the loop,
 * then prints the closing and passes it to engine.finish.
 */
#include "session/console_questions.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "questions/question_list.h"
#include "session/answer_line_editor.h"
#include "session/config_entries.h"
#include "session/console_keys.h"
#include "session/terminal_texts.h"
#include "util/screen.h"
#include "util/time_format.h"

namespace qm {

namespace {

// Writes the raw bytes, escape sequences included, to stdout without formatting.
void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Asks `question` as a list of options (or a card, in mental mode) once the
// student pressed a key for it: the outcome, or nothing when input ended.
std::optional<AnswerOutcome> askChoice(ExamEngine& engine, const ExamTurn& turn,
                                       const std::vector<std::string>& options) {
  const Obj_Block& question = *turn.question;
  const bool mental = runSettings().mentalMode;
  const KeySequence key = nextConsoleKey();
  // An empty key sequence means input ended; the caller then stops the engine.
  if (key.empty()) return std::nullopt;
  print("\033[2J\033[H");
  // Only a single key is read as a digit, and the value minus one is the option index, so "1"
  // picks option 0. A longer sequence, such as an arrow key, gives 0 - 1 = -1, which choiceVerdict
  // treats as a skip.
  const int32_t chosen = (key.size() == 1 ? digitKeyValue(key[0]) : 0) - 1;
  const ChoiceVerdict verdict = engine.judgeChoice(question, options, chosen);

  const std::string name = turn.student.empty() ? "" : turn.student + ":\n";
  // With the --terminal entry set and in mental mode, the name goes before the card answer rather
  // than before the verdict.
  if (terminalEntryIsOne() && mental) print(name);
  print(cardAnswer(question));
  // Moves the cursor up one line in mental mode.
  if (mental) print("\033[1A");
  if (!question.wrongOptions.empty()) print(name);
  const VerdictTexts texts = terminalChoiceTexts(verdict, question);
  print((terminalEntryIsOne() ? "" : name) + texts.screen);
  engine.report() += texts.report;
  return verdict.outcome;
}

// Asks a written question: the outcome, or nothing when the run ends here.
std::optional<AnswerOutcome> askWritten(ExamEngine& engine, const ExamTurn& turn) {
  const Obj_Block& question = *turn.question;
  std::vector<std::string> lines;
  // A false return from readAnswerLines ends the run.
  if (!readAnswerLines(lines)) return std::nullopt;
  std::string screen;
  // Only with the --terminal entry is the screen cleared and the question reprinted above the
  // verdict.
  if (terminalEntryIsOne()) {
    clearScreen();
    clearScrollback();
    if (!turn.student.empty()) screen = turn.student + ":\n";
    screen += question.text + "\n\n";
  }
  const WrittenVerdict verdict = engine.judgeWritten(question, std::move(lines));
  // A quit from the scorer ends the run, as end of input does.
  if (verdict.quit) return std::nullopt;
  const VerdictTexts texts = writtenVerdictTexts(verdict, kTerminalWrittenLayout);
  print(screen + texts.screen);
  engine.report() += texts.report;
  return verdict.outcome;
}

}  // namespace

void runConsoleQuestions(ExamEngine& engine) {
  std::string& report = engine.report();
  // Marks the start of a pass in the report, even when the list is empty.
  report += "\n\n\n";
  while (const std::optional<ExamTurn> turn = engine.next()) {
    // A retry pass gets its own three blank lines in the report.
    if (turn->retryPassBegins) report += "\n\n\n";
    const Obj_Block& question = *turn->question;
    const RunSettings& run = runSettings();
    // A question with empty text is not asked: a blank line goes to the screen and the report, and
    // the temporary report is saved.
    if (question.text.empty()) {
      print("\n");
      report += "\n";
      engine.saveTemporaryReport();
      continue;
    }

    // End of input while waiting to show the question stops the run before anything is counted.
    if (nextConsoleKey().empty()) return engine.stop();
    clearScreen();
    clearScrollback();
    std::vector<std::string> options;
    // questionPage fills options in the order shown, which askChoice later judges by index.
    const std::string page = (turn->student.empty() ? "" : turn->student + ":\n") + questionPage(options, question);
    print(page);
    std::fflush(stdout);
    report += page;

    // Mental mode asks every question as a card, even one set for written checking.
    const bool askedAsChoice = !question.checkWritten || run.mentalMode;
    const std::optional<AnswerOutcome> outcome =
        askedAsChoice ? askChoice(engine, *turn, options) : askWritten(engine, *turn);
    if (!outcome) return engine.stop();
    // With nothing to answer there is no verdict; outside mental mode it is only passed over and
    // the progress line printed.
    if (outcome->withoutOptions) {
      // Nothing was asked: no verdict, only the count.
      if (!run.mentalMode) {
        engine.passOver();
        print(engine.progressLine() + "\n");
      }
      std::fflush(stdout);
      continue;
    }

    // Only answered questions reach record; info and link follow, then the points outside mental
    // mode.
    engine.record(turn->question, *outcome);
    std::string closing = infoAndLink(question);
    if (!run.mentalMode) closing += "Total Points: " + engine.pointsAndProgress(outcome->earned);
    print(closing + "\n");
    std::fflush(stdout);
    report += closing + "\n";
    engine.saveTemporaryReport();
  }
}

void runExamInTerminal(const ArgumentMap& args, std::string report, int32_t questionCount, RunTiming& timing) {
  ExamEngine engine(kTerminalRules, questionList(), std::move(report), questionCount, timing);
  runConsoleQuestions(engine);
  std::string closing;
  // The hi-scores appear only when closingHiScores returns them.
  if (const std::optional<std::string> hiScores = engine.closingHiScores(args)) closing += "\n\n" + *hiScores + "\n";
  closing += "\nEnded at: " + formatNow("%a %b %d %Y %H:%M:%S") + "\n";
  closing += "Bye Bye!!!\nFinito\n";
  print(closing);
  // finish receives the closing after it has been printed.
  engine.finish(closing);
}

}  // namespace qm
