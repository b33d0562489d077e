#include "terminal/console_questions.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "questions/question_list.h"
#include "terminal/answer_line_editor.h"
#include "session/config_entries.h"
#include "terminal/console_keys.h"
#include "terminal/terminal_texts.h"
#include "util/screen.h"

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
// student pressed a key for it: the result, or nothing when input ended.
std::optional<TurnResult> askChoice(Screen& screen, ExamEngine& engine, const ExamTurn& turn) {
  const Obj_Block& question = *turn.question;
  const bool mental = turn.kind == QuestionKind::kCard;
  const KeySequence key = screen.nextKey();
  if (key.empty()) return std::nullopt;
  screen.begin("");
  const auto print = [&screen](const std::string& text) { screen.print(text); };
  const int32_t chosen = (key.size() == 1 ? digitKeyValue(key[0]) : 0) - 1;
  TurnResult result = engine.answerChoice(turn, chosen);

  const std::string name = turn.student.empty() ? "" : turn.student + ":\n";
  if (terminalEntryIsOne() && mental) print(name);
  print(cardAnswer(question, mental));
  if (mental) print("\033[1A");
  if (!question.wrongOptions.empty()) print(name);
  print((terminalEntryIsOne() ? "" : name) + result.verdict);
  return result;
}

// Shows an information page read once the student pressed a key for it: the
// result, or nothing when input ended.
std::optional<TurnResult> readInformation(Screen& screen, ExamEngine& engine, const ExamTurn& turn) {
  if (screen.nextKey().empty()) return std::nullopt;
  screen.begin("");
  TurnResult result = engine.pageRead(turn);
  const std::string name = turn.student.empty() || terminalEntryIsOne() ? "" : turn.student + ":\n";
  screen.print(name + result.verdict);
  return result;
}

// Asks a written question: the result, or nothing when the run ends here.
std::optional<TurnResult> askWritten(Screen& screen, ExamEngine& engine, const ExamTurn& turn) {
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
  TurnResult result = engine.answerWritten(turn, std::move(lines));
  if (result.quit) return std::nullopt;
  screen.print(shown + result.verdict);
  return result;
}

}  // namespace

void runConsoleQuestions(ExamEngine& engine, const PictureCheck& pictureCheck) {
  // The report begins with what the run showed before its first question.
  Screen screen(engine.report());
  const auto print = [&screen](const std::string& text) { screen.print(text); };
  while (const std::optional<ExamTurn> turn = engine.next()) {
    if (turn->kind == QuestionKind::kNoText) {
      print("\n");
      engine.saveTemporaryReport();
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
    if (result->reportDue) engine.saveTemporaryReport();
  }
}

std::optional<FinalReport> runExamInTerminal(const RunSettings& run, std::string report, int32_t questionCount,
                                             RunTiming& timing, const PictureCheck& pictureCheck) {
  ExamEngine engine(kTerminalRules, run, questionList(), std::move(report), questionCount, timing);
  runConsoleQuestions(engine, pictureCheck);
  const ClosingTexts closing = engine.closing();
  std::fwrite(closing.text.data(), 1, closing.text.size(), stdout);
  return engine.finish(closing);
}

}  // namespace qm
