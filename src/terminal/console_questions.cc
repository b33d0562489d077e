#include "terminal/console_questions.h"

#include <cassert>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "questions/question_list.h"
#include "terminal/answer_line_editor.h"
#include "terminal/console_keys.h"
#include "terminal/terminal_texts.h"
#include "util/terminal_charset.h"
#include "util/terminal_view.h"

namespace qm {

namespace {

// The number typed below the options of a question chosen by number: its
// digits echoed as typed, Backspace taking the last back, Enter handing it
// in (0 when none was typed, which chooses nothing). Nothing when input
// ended.
std::optional<int32_t> readOptionNumber(ConsoleScreen& screen, size_t options) {
  constexpr int kEnter = 10;
  screen.settle();
  screen.print(std::string(kOptionNumberPrompt));
  const size_t longest = std::to_string(options).size();
  std::string digits;
  screen.guard().pageShown();
  while (true) {
    const KeySequence key = nextConsoleKey(screen.keys());
    if (key.empty()) return std::nullopt;
    const KeyKind kind = kindOf(key);
    if (kind == KeyKind::kScreenLost) screen.redraw(digits);
    // Pastes, reports, escape sequences and letters choose nothing.
    if (kind != KeyKind::kPress || key.size() != 1 || !screen.guard().takesKeyNow()) continue;
    const int code = key[0];
    if (code == kEnter) return digits.empty() ? 0 : std::stoi(digits);
    if (erasesLetter(code)) {
      if (digits.empty()) continue;
      digits.pop_back();
      writeEcho(screen.view(), "\b \b");
    } else if (code >= '0' && code <= '9' && digits.size() < longest) {
      digits += static_cast<char>(code);
      writeEcho(screen.view(), digits.substr(digits.size() - 1));
    }
  }
}

// Asks `question` as a list of options (or a card, in mental mode) once the
// student pressed a key for it: the result, or nothing when input ended.
std::optional<TurnResult> askChoice(ConsoleScreen& screen, ExamEngine& engine, const ExamTurn& turn) {
  const Obj_Block& question = *turn.question;
  const bool mental = turn.kind == QuestionKind::kCard;
  int32_t chosen = -1;
  // Up to nine listed options, one digit key chooses; from ten on, the
  // option's number and Enter.
  if (!mental && !question.wrongOptions.empty() && turn.options.texts.size() >= kOptionsChosenByNumber) {
    const std::optional<int32_t> number = readOptionNumber(screen, turn.options.texts.size());
    if (!number) return std::nullopt;
    chosen = *number - 1;
  } else {
    const KeySequence key = screen.nextKey();
    if (key.empty()) return std::nullopt;
    chosen = (key.size() == 1 ? digitKeyValue(key[0]) : 0) - 1;
  }
  screen.begin("");
  const auto print = [&screen](const std::string& text) { screen.print(text); };
  TurnResult result = engine.answerChoice(turn, chosen);

  const std::string name = turn.student.empty() ? "" : turn.student + ":\n";
  if (engine.settings().terminalEntryOne && mental) print(name);
  print(cardAnswer(question, mental));
  if (mental) print("\033[1A");
  if (!question.wrongOptions.empty()) print(name);
  print((engine.settings().terminalEntryOne ? "" : name) + result.verdict);
  return result;
}

// Shows an information page read once the student pressed a key for it: the
// result, or nothing when input ended.
std::optional<TurnResult> readInformation(ConsoleScreen& screen, ExamEngine& engine, const ExamTurn& turn) {
  if (screen.nextKey().empty()) return std::nullopt;
  screen.begin("");
  TurnResult result = engine.pageRead(turn);
  const std::string name = turn.student.empty() || engine.settings().terminalEntryOne ? "" : turn.student + ":\n";
  screen.print(name + result.verdict);
  return result;
}

// Asks a written question: the result, or nothing when the run ends here.
std::optional<TurnResult> askWritten(ConsoleScreen& screen, ExamEngine& engine, const ExamTurn& turn) {
  const Obj_Block& question = *turn.question;
  std::vector<std::string> lines;
  screen.settle();
  if (!readAnswerLines(lines, screen.keys(), screen.view(), screen.shown())) return std::nullopt;
  // What the answer echoed is on the screen too.
  for (const std::string& line : lines) screen.shownToo(line + "\n");
  std::string shown;
  if (engine.settings().terminalEntryOne) {
    screen.clear();
    if (!turn.student.empty()) shown = turn.student + ":\n";
    shown += question.text + "\n\n";
  }
  TurnResult result = engine.answerWritten(turn, std::move(lines));
  if (result.quit) return std::nullopt;
  screen.print(shown + result.verdict);
  return result;
}

}  // namespace

void runConsoleQuestions(ExamEngine& engine, ConsoleScreen& screen, const PictureCheck& pictureCheck) {
  const auto print = [&screen](const std::string& text) { screen.print(text); };
  while (const std::optional<ExamTurn> turn = engine.next()) {
    if (turn->kind == QuestionKind::kNoText) {
      print("\n");
      if (engine.temporaryReportDue()) engine.saveTemporaryReport();
      continue;
    }

    if (screen.nextKey().empty()) return engine.stop();
    screen.clear();
    const std::string pictureNote = pictureCheck ? pictureCheck(turn->question->image) : std::string();
    print(engine.questionShown(*turn, pictureNote));
    std::fflush(stdout);

    std::optional<TurnResult> result;
    if (turn->kind == QuestionKind::kWritten)
      result = askWritten(screen, engine, *turn);
    else if (turn->kind == QuestionKind::kInformation)
      result = readInformation(screen, engine, *turn);
    else
      result = askChoice(screen, engine, *turn);
    if (!result) return engine.stop();
    print(result->afterVerdict);
    std::fflush(stdout);
    if (engine.temporaryReportDue()) engine.saveTemporaryReport();
  }
}

std::string withManyOptionsNotes(std::string opening, const QuestionList& questions) {
  std::string notes;
  for (const std::shared_ptr<Obj_Block>& question : questions) notes += manyOptionsNote(*question);
  if (notes.empty()) return opening;
  constexpr std::string_view kReady = "\nReady!\n\n";
  const size_t at = opening.ends_with(kReady) ? opening.size() - kReady.size() : opening.size();
  opening.insert(at, "\n" + notes);
  return opening;
}

std::optional<FinalReport> runExamInTerminal(const LoadedExam& exam, RunTiming& timing, ExamRunState state,
                                             const PictureCheck& pictureCheck, const KeySource& keys) {
  const RunSettings& run = exam.run;
  ConsoleScreen screen(processTerminalView(), PageGuard(pageGuardSpan(run.examMode)), keys);
  std::string report = withManyOptionsNotes(exam.intro, exam.questions);
  screen.clear();
  if (run.windowUnavailable) screen.print("GUI failed, now in text mode...\n");
  screen.print(report);
  ExamEngine engine(kTerminalPresentation, run, exam.questions, std::move(report), exam.questionCount, timing,
                    std::move(state));
  runConsoleQuestions(engine, screen, pictureCheck);
  const ClosingTexts closing = engine.closing();
  screen.printWhole(closing.text);
  std::optional<FinalReport> final = engine.finish(closing);
  assert(engine.protocolFault().empty());
  return final;
}

}  // namespace qm
