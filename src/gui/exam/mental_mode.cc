#include "gui/exam/mental_mode.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/exam/exam_tally.h"
#include "gui/exam/info_screen.h"
#include "gui/gui_clock.h"
#include "gui/input_state.h"
#include "session/choice_answers.h"
#include "session/config_entries.h"
#include "session/students.h"
#include "util/accents.h"
#include "util/process_exit.h"

namespace qm {

namespace {

constexpr uint32_t kEnterReleaseWaitMs = 750;

std::vector<int32_t> keysInOrder(const GuiQuestionMap& questions) {
  std::vector<int32_t> keys;
  keys.reserve(questions.size());
  for (const auto& entry : questions) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

[[noreturn]] void sayGoodbye() {
  std::fputs("Goodbye!!!\n", stdout);
  endProgram(0);
}

}  // namespace

MentalCards mentalModeCards(const GuiQuestion& question) {
  MentalCards cards;
  std::string key;
  formatAnswerKey(question.writtenAnswers, key);
  std::string scratch;
  cards.question = question.text + "\n\n";
  cards.answer = question.text + "\n\n" + key;
  if (!question.checkWritten) {
    formatChoiceResult(question.options, scratch, cards.question, -1);
    const auto right = std::find(question.rightFlags.begin(), question.rightFlags.end(), true);
    const int32_t index =
        right == question.rightFlags.end() ? -1 : static_cast<int32_t>(right - question.rightFlags.begin());
    formatChoiceResult(question.options, scratch, cards.answer, index);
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

void runMentalModeGui(GuiExamSetup& setup, GuiWindow& window, std::string& sessionReport, std::string& /*intro*/) {
  for (const int32_t key : keysInOrder(setup.questions)) {
    GuiQuestion copy = setup.questions.at(key);
    std::string student;
    if (classListInUse()) {
      StudentsList& list = studentsList();
      if (!list.names.empty()) {
        student = nextStudent(list);
        stripAccents(student);
      }
    }
    copy.text = questionTextFor(copy.text, student);
    const MentalCards cards = mentalModeCards(copy);
    sessionReport += copy.text + "\n\n";

    bool quit = false;
    askQuestionPopup(window, cards.question, copy.imagePath, quit);
    waitForEnterRelease();
    if (quit) sayGoodbye();
    askQuestionPopup(window, cards.answer, copy.imagePath, quit);
    if (quit) sayGoodbye();
    waitForEnterRelease();
  }
}

}  // namespace qm
