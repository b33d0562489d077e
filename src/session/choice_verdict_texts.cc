/*
 * Turns a ChoiceVerdict into screen and report texts for the terminal and window front ends. The
 * terminal form gathers text common to both outputs in a shared buffer and flushes it into both
 * through split, each with its own tail. The window form appends each line to both outputs
 * directly. Information pages get fixed texts that carry kInformationVerdict.
 */
#include "session/choice_verdict_texts.h"

#include <string>

namespace qm {

VerdictTexts terminalChoiceTexts(const ChoiceVerdict& verdict, const Obj_Block& question, bool card,
                                 bool terminalEntry) {
  VerdictTexts texts;
  texts.report = "\n\n";
  // With no options the screen text stays empty and the report holds only the two newlines.
  if (verdict.outcome.withoutOptions) return texts;

  // The part both texts share; what differs goes to each before it.
  std::string shared = question.text + "\n";
  if (!card) shared += '\n';
  // A card gets a blank line after its text unless terminalEntry is set and the question has wrong
  // options.
  if (card && !(terminalEntry && !question.wrongOptions.empty())) shared += '\n';
  // Flushes the pending shared text into both outputs, adds each output's own tail, and clears the
  // buffer so nothing is written twice.
  const auto split = [&](const std::string& screen, const std::string& report) {
    texts.screen += shared + screen;
    texts.report += shared + report;
    shared.clear();
  };
  for (const OptionMark& mark : verdict.marks) {
    // A lone right option is shown unnumbered, as a card answer or as the correct answer.
    if (mark.right && verdict.singleOption) {
      // A flash card's answer, unnumbered: there was nothing to choose from.
      if (card) {
        // The card's answer: on the screen only.
        texts.screen += shared + mark.text;
        shared.clear();
      } else if (!verdict.keyOnScreen) {
        // The continue skips the trailing newline: the report's tail already ends in one, and the
        // screen gets nothing.
        split("", kCorrectAnswerWas + mark.text + "\n");
        continue;
      } else {
        shared += kCorrectAnswerWas + mark.text;
      }
    } else {
      if (!card) shared += std::to_string(mark.number) + ".";
      // A right option hidden from the screen appears as " a" there and as "[a]" in the report.
      if (mark.right && !mark.rightOnScreen) {
        split(" " + mark.text, "[" + mark.text + "]");
      } else if (mark.right) {
        shared += "[" + mark.text + "]";
      } else {
        shared += " " + mark.text;
        // A wrong choice is marked in red only outside cards; the escape codes set red and then
        // reset.
        if (mark.chosen && !card) shared += " \033[31mWrong!\033[0m";
      }
    }
    shared += '\n';
  }
  shared += '\n';
  if (!card) {
    const AnswerOutcome& outcome = verdict.outcome;
    if (outcome.right)
      shared += "Right Answer!!!\n\n";
    else if (!outcome.skipped)
      shared += "\nWrong Answer!!!\n\n";
    else
      shared += skippedVerdict(outcome.retryPromised) + "\n\n";
  }
  // Writes whatever is left in the buffer to both texts, ending the verdict.
  split("", "");
  return texts;
}

VerdictTexts terminalInformationTexts(const Obj_Block& question) {
  const std::string page = question.text + "\n\n" + kInformationVerdict + "\n\n";
  return {.screen = page, .report = "\n\n" + page};
}

VerdictTexts windowInformationTexts() {
  const std::string line = "\n" + std::string(kInformationVerdict) + "\n\n";
  return {.screen = line, .report = line};
}

VerdictTexts windowChoiceTexts(const ChoiceVerdict& verdict) {
  VerdictTexts texts;
  for (const OptionMark& mark : verdict.marks) {
    const std::string number = std::to_string(mark.number) + ".";
    const std::string bracketed = "[" + mark.text + "]";
    if (mark.right) {
      // The report brackets every right option; only the screen drops the brackets when
      // rightOnScreen is false.
      texts.screen += number + (mark.rightOnScreen ? bracketed : " " + mark.text) + "\n";
      texts.report += number + bracketed + "\n";
      continue;
    }
    // Wrong options read the same on the screen and in the report.
    const std::string line = number + " " + mark.text + (mark.chosen ? " Wrong!" : "") + "\n";
    texts.screen += line;
    texts.report += line;
  }
  const AnswerOutcome& outcome = verdict.outcome;
  std::string line = "\n";
  if (outcome.right)
    line += "Right Answer!!!\n\n";
  else if (outcome.skipped)
    line += skippedVerdict(outcome.retryPromised) + "\n\n";
  else
    line += "Wrong Answer!!!\n\n";
  texts.screen += line;
  texts.report += line;
  return texts;
}

}  // namespace qm
