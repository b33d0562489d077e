/*
 * Builds a choice question's option list and text, then judges the chosen option into verdict
 * texts for the terminal or for the graphical front end. buildChoiceQuestion fixes the order of
 * the options, and the judging functions must get that same vector, because the chosen number or
 * index is a position in it. Options count as right only by exact text match. Empty options take
 * no number, so shown numbers can differ from positions. Settings are read from runSettings() on
 * every call.
 */
#include "session/choice_answers.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "config/settings.h"
#include "session/config_entries.h"
#include "util/clock_seeded_shuffle.h"

namespace qm {

namespace {

constexpr const char* kCorrectAnswerWas = "The correct answer was:\n\n";

// A linear search by exact bytes; a text listed among both right and wrong options counts as
// right.
bool isRightOption(const Obj_Block& question, const std::string& option) {
  return std::find(question.rightOptions.begin(), question.rightOptions.end(), option) != question.rightOptions.end();
}

// fwrite with an explicit size writes the whole text, embedded NUL bytes included, and adds no
// newline.
void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

bool isFlashCard(const Obj_Block& question) {
  return !question.rightOptions.empty() && question.wrongOptions.empty();
}

void buildChoiceQuestion(std::vector<std::string>& options, std::string& text,
                         const std::shared_ptr<Obj_Block>& question) {
  const RunSettings& run = runSettings();
  // A question without a wrong option keeps file order even when shuffling is on.
  if (!question->wrongOptions.empty() && run.shuffleOptions) {
    // Right then wrong before the shuffle, so that a seed gives the order it
    // always gave.
    options.insert(options.end(), question->rightOptions.begin(), question->rightOptions.end());
    options.insert(options.end(), question->wrongOptions.begin(), question->wrongOptions.end());
    clockSeededShuffle(options);
  } else {
    std::vector<std::string> inFileOrder = optionsInFileOrder(*question);
    options.insert(options.end(), std::make_move_iterator(inFileOrder.begin()),
                   std::make_move_iterator(inFileOrder.end()));
  }

  text += question->text;
  text += '\n';
  // One blank line follows the text in the graphical front end or for a written check. The next
  // line adds another for a plain choice question, unless mental mode runs in the graphical front
  // end.
  if (run.guiMode || question->checkWritten) text += '\n';
  if (!question->checkWritten && !question->hasWritten && !(run.mentalMode && run.guiMode)) text += '\n';

  // In terminal mental mode a card with no wrong option gets no list at all; otherwise one more
  // blank line comes before the list.
  if (terminalEntryIsOne() && run.mentalMode) {
    if (question->wrongOptions.empty()) return;
    text += '\n';
  }
  // Only a question with both right and wrong options gets a list; a flash card stops here with
  // just its text.
  if (options.empty() || question->wrongOptions.empty() || question->rightOptions.empty()) return;
  for (size_t i = 0; i < options.size(); ++i) {
    if (!run.mentalMode) text += std::to_string(i + 1) + ".";
    text += " " + options[i] + "\n";
  }
}

bool answerChoiceQuestionConsole(std::string& screen, const std::shared_ptr<Obj_Block>& question,
                                 const std::vector<std::string>& options, std::string& verdict, std::string& report,
                                 int32_t chosen, int32_t& rightCount, double& totalPoints, double points,
                                 bool& right, bool& skipped) {
  const RunSettings& run = runSettings();
  const Obj_Block& q = *question;

  // A written question comes here only as a flash card: show what was asked
  // and its answer.
  std::string key;
  // The two-argument formatAnswerKey below; empty writtenAnswers leave `key` empty, so nothing is
  // printed for the key.
  formatAnswerKey(q.writtenAnswers, key);
  if (!run.guiMode && run.mentalMode && !q.writtenAnswers.empty()) print(q.text + "\n\n");
  if (!key.empty()) print(key + "\n\n");

  right = false;
  skipped = false;
  // The previous verdict goes to the screen as it is and to the report with two newlines, and the
  // buffer is cleared for this question's verdict.
  screen += verdict;
  verdict += "\n\n";
  report += verdict;
  verdict.clear();

  verdict += q.text + "\n";
  if (!run.guiMode && !run.mentalMode) verdict += '\n';
  if (options.empty()) return false;
  if (run.mentalMode && !(terminalEntryIsOne() && !q.wrongOptions.empty())) verdict += '\n';

  // Hiding keeps "The correct answer was:" and unchosen right options off the screen whenever a
  // class list is in use, not only in exam mode.
  const bool hideFromScreen = run.examMode || classListInUse();
  int32_t shown = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string& option = options[i];
    if (option.empty()) continue;
    // `position` counts empty options too while `shown` does not: with options {"a", "", "b"},
    // choosing 3 picks "b", which is shown as 2.
    const int32_t position = static_cast<int32_t>(i) + 1;
    ++shown;
    if (!run.mentalMode) verdict += std::to_string(shown) + ".";
    if (isRightOption(q, option)) {
      if (position == chosen) {
        right = true;
        ++rightCount;
        totalPoints += points;
      }
      // A single option is the answer itself. Mental mode sends it straight to the screen. When
      // hiding, the verdict so far goes to both texts and the answer only to the report.
      if (options.size() == 1) {
        if (run.mentalMode) {
          verdict += option;
          screen += verdict;
          verdict.clear();
        } else if (hideFromScreen) {
          report += verdict;
          screen += verdict + "\n";
          verdict.clear();
          report += kCorrectAnswerWas + option;
        } else {
          verdict += kCorrectAnswerWas + option;
        }
      } else if (run.examMode && position != chosen) {
        // The screen must not give away a right option the student missed.
        screen += verdict;
        report += verdict;
        verdict.clear();
        screen += " " + option;
        report += "[" + option + "]";
      } else {
        verdict += "[" + option + "]";
      }
    } else {
      verdict += " " + option;
      // The terminal colour codes mark the wrong choice; mental mode leaves it unmarked.
      if (position == chosen && !run.mentalMode) verdict += " \033[31mWrong!\033[0m";
    }
    verdict += '\n';
  }

  verdict += '\n';
  // Any number outside 1 to size, such as 0 or -1, counts as skipped.
  const bool choseListedOption = chosen >= 1 && chosen <= static_cast<int32_t>(options.size());
  if (!choseListedOption) skipped = true;
  if (!run.mentalMode) {
    if (right) {
      verdict += "Right Answer!!!\n\n";
    } else if (choseListedOption) {
      verdict += "\nWrong Answer!!!\n\n";
    } else {
      verdict += "Don't you even try?";
      // A flash card is never queued again, so it is not promised.
      if (run.retryMode && !isFlashCard(q)) verdict += " Question moved to the end of the queue...";
      verdict += "\n\n";
    }
  }
  return true;
}

void evaluateChoiceGui(const std::shared_ptr<Obj_Block>& question, const std::vector<std::string>& options,
                       int32_t chosen, std::string& display, std::string& report, bool right, bool skipped) {
  const RunSettings& run = runSettings();
  int32_t shown = 0;
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string& option = options[i];
    if (option.empty()) continue;
    // Here `chosen` is a 0-based index compared with `i`, so -1 matches no option.
    const bool isChosen = static_cast<int32_t>(i) == chosen;
    const std::string number = std::to_string(++shown) + ".";
    display += number;
    report += number;
    if (isRightOption(*question, option)) {
      report += "[" + option + "]";
      // In exam mode only a chosen right option keeps its brackets on the display; the report
      // brackets every right option.
      display += run.examMode && !isChosen ? " " + option : "[" + option + "]";
    } else {
      display += " " + option;
      report += " " + option;
      if (isChosen) {
        display += " Wrong!";
        report += " Wrong!";
      }
    }
    display += '\n';
    report += '\n';
  }
  display += '\n';
  report += '\n';
  // Mental mode gets the option list but no verdict line.
  if (run.mentalMode) return;
  std::string line;
  if (right) {
    line = "Right Answer!!!\n\n";
  } else if (skipped) {
    line = "Don't you even try?";
    if (run.retryMode) line += " Question moved to the end of the queue...";
    line += "\n\n";
  } else {
    line = "Wrong Answer!!!\n\n";
  }
  display += line;
  report += line;
}

void formatChoiceResult(const std::vector<std::string>& options, std::string& first, std::string& second,
                        int32_t selected) {
  const bool examMode = runSettings().examMode;
  for (size_t i = 0; i < options.size(); ++i) {
    const std::string& option = options[i];
    if (option.empty()) continue;
    // The selected option is bracketed in `first` and, outside exam mode, in `second`; neither
    // list is numbered, and empty options are skipped.
    if (static_cast<int32_t>(i) == selected) {
      first += "[" + option + "]";
      second += examMode ? " " + option : "[" + option + "]";
    } else {
      first += " " + option;
      second += " " + option;
    }
    first += '\n';
    second += '\n';
  }
}

// Gives the same text as the answer_key.h formatAnswerKey with kCardKeyIndents: "-> " before the
// first alternative, three blanks before each further one.
void formatAnswerKey(const std::vector<std::vector<std::string>>& writtenAnswers, std::string& text) {
  for (const auto& line : writtenAnswers) {
    if (line.empty()) continue;
    text += "-> " + line[0] + "\n";
    for (size_t i = 1; i < line.size(); ++i) text += "   " + line[i] + "\n";
  }
}

}  // namespace qm
