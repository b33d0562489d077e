/*
 * Turns each question the engine hands out into a question card and an answer card and shows them
 * one after the other with askQuestionPopup. Between cards it waits for Return to come up, so a
 * held key cannot close the next card unseen. A quit on either card stops the engine; otherwise
 * each shown turn goes to cardShown, and the engine's closing text is printed at the end.
 */
#include "gui/exam/mental_mode.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "gui/exam/info_screen.h"
#include "gui/exam/shown_question.h"
#include "gui/exam/window_texts.h"
#include "gui/input_state.h"
#include "session/answer_key.h"

namespace qm {

namespace {

constexpr uint32_t kEnterReleaseWaitMs = 750;

// The options, one a line, the one at `bracketed` (-1 for none) in brackets.
// Mental mode never runs in an exam: an exam switches it off.
std::string optionLines(const std::vector<std::string>& options, int32_t bracketed) {
  std::string text;
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string& option = options[i];
    // Empty options are skipped but i still counts them, so `bracketed` indexes the full list:
    // {"a", "", "c"} with 2 gives " a\n[c]\n".
    if (option.empty()) continue;
    text += static_cast<int32_t>(i) == bracketed ? "[" + option + "]" : " " + option;
    text += '\n';
  }
  return text;
}

}  // namespace

MentalCards mentalModeCards(const ExamTurn& turn) {
  MentalCards cards;
  const std::string text = shownQuestionText(turn);
  cards.question = text + "\n\n";
  cards.answer = text + "\n\n" + formatAnswerKey(turn.question->writtenAnswers, kCardKeyIndents);
  if (turn.kind != QuestionKind::kWritten) {
    const std::vector<std::string>& options = turn.options.texts;
    const std::vector<bool>& right = turn.options.right;
    cards.question += optionLines(options, -1);
    // No right option gives -1, so the answer card then brackets none.
    const auto firstRight = std::find(right.begin(), right.end(), true);
    cards.answer +=
        optionLines(options, firstRight == right.end() ? -1 : static_cast<int32_t>(firstRight - right.begin()));
  }
  return cards;
}

void waitForEnterRelease(WindowLoop& loop) {
  InputState* input = &loop.input;
  const uint32_t start = loop.ticks();
  while (loop.ticks() - start < kEnterReleaseWaitMs) {
    input->update();
    if (!isKeyDown(input->keyboardState, SDL_SCANCODE_RETURN) && !isKeyDown(input->keyboardState, SDL_SCANCODE_RETURN2))
      break;
    loop.delay(1);
  }
  // Runs even when the 750 ms run out with the key still down.
  input->startNewScreen();
}

void runMentalModeGui(ExamEngine& engine, GuiWindow& window) {
  while (const std::optional<ExamTurn> turn = engine.next()) {
    // Turns without text get no cards and no cardShown.
    if (turn->kind == QuestionKind::kNoText) continue;
    const MentalCards cards = mentalModeCards(*turn);
    bool quit = false;
    askQuestionPopup(window, cards.question, turn->question->image, quit);
    // This wait comes even after a quit on the question card.
    waitForEnterRelease(*window.loop);
    if (!quit) {
      askQuestionPopup(window, cards.answer, turn->question->image, quit);
      if (!quit) waitForEnterRelease(*window.loop);
    }
    if (quit) {
      std::fputs("Goodbye!!!\n", stdout);
      engine.stop();
      return;
    }
    engine.cardShown(*turn);
  }
  const ClosingTexts closing = engine.closing();
  engine.finish(closing);
  std::fputs(closing.text.c_str(), stdout);
}

}  // namespace qm
