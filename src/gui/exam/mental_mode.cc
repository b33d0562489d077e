#include "gui/exam/mental_mode.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "config/settings.h"
#include "gui/exam/info_screen.h"
#include "gui/exam/window_texts.h"
#include "gui/gui_clock.h"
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
    if (option.empty()) continue;
    text += static_cast<int32_t>(i) == bracketed ? "[" + option + "]" : " " + option;
    text += '\n';
  }
  return text;
}

}  // namespace

MentalCards mentalModeCards(const GuiQuestion& question) {
  MentalCards cards;
  cards.question = question.text + "\n\n";
  cards.answer = question.text + "\n\n" + formatAnswerKey(question.writtenAnswers, kCardKeyIndents);
  if (!question.checkWritten) {
    cards.question += optionLines(question.options, -1);
    const auto right = std::find(question.rightFlags.begin(), question.rightFlags.end(), true);
    cards.answer += optionLines(question.options, right == question.rightFlags.end()
                                                      ? -1
                                                      : static_cast<int32_t>(right - question.rightFlags.begin()));
  }
  return cards;
}

void waitForEnterRelease() {
  InputState* input = getInputState();
  const uint32_t start = guiTicks();
  while (guiTicks() - start < kEnterReleaseWaitMs) {
    input->update();
    if (!isKeyDown(input->keyboardState, SDL_SCANCODE_RETURN) && !isKeyDown(input->keyboardState, SDL_SCANCODE_RETURN2))
      break;
    guiDelay(1);
  }
  input->startNewScreen();
}

void runMentalModeGui(const ArgumentMap& args, ExamEngine& engine, GuiWindow& window) {
  while (const std::optional<ExamTurn> turn = engine.next()) {
    if (turn->kind == QuestionKind::kNoText) continue;
    const GuiQuestion question = guiQuestionFor(*turn);
    const MentalCards cards = mentalModeCards(question);
    bool quit = false;
    askQuestionPopup(window, cards.question, question.imagePath, quit);
    waitForEnterRelease();
    if (!quit) {
      askQuestionPopup(window, cards.answer, question.imagePath, quit);
      if (!quit) waitForEnterRelease();
    }
    if (quit) {
      std::fputs("Goodbye!!!\n", stdout);
      engine.stop();
      return;
    }
    // A card asks for nothing: it is recorded as shown, with no answer.
    engine.record(turn->question, AnswerOutcome{.skipped = true});
  }
  const std::string closing = engine.closing(args).text;
  engine.finish(closing);
  std::fputs(closing.c_str(), stdout);
}

}  // namespace qm
