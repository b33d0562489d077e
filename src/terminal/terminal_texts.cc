#include "terminal/terminal_texts.h"

#include "config/settings.h"
#include "session/answer_key.h"
#include "session/config_entries.h"

namespace qm {

std::string questionPage(const Obj_Block& question, const std::vector<std::string>& options) {
  const RunSettings& run = runSettings();
  std::string text = question.text + "\n";
  if (question.checkWritten) text += '\n';
  if (!question.checkWritten && !question.hasWritten) text += '\n';
  if (terminalEntryIsOne() && run.mentalMode) {
    if (question.wrongOptions.empty()) return text;
    text += '\n';
  }
  if (options.empty() || question.wrongOptions.empty() || question.rightOptions.empty()) return text;
  for (size_t i = 0; i < options.size(); ++i) {
    if (!run.mentalMode) text += std::to_string(i + 1) + ".";
    text += " " + options[i] + "\n";
  }
  return text;
}

std::string cardAnswer(const Obj_Block& question) {
  std::string text;
  if (runSettings().mentalMode && !question.writtenAnswers.empty()) text += question.text + "\n\n";
  const std::string key = formatAnswerKey(question.writtenAnswers, kCardKeyIndents);
  if (!key.empty()) text += key + "\n\n";
  return text;
}

VerdictTexts terminalChoiceTexts(const ChoiceVerdict& verdict, const Obj_Block& question) {
  const bool mental = runSettings().mentalMode;
  VerdictTexts texts;
  texts.report = "\n\n";
  if (verdict.outcome.withoutOptions) return texts;

  // The part both texts share; what differs goes to each before it.
  std::string shared = question.text + "\n";
  if (!mental) shared += '\n';
  if (mental && !(terminalEntryIsOne() && !question.wrongOptions.empty())) shared += '\n';
  const auto split = [&](const std::string& screen, const std::string& report) {
    texts.screen += shared + screen;
    texts.report += shared + report;
    shared.clear();
  };
  for (const OptionMark& mark : verdict.marks) {
    if (!mental) shared += std::to_string(mark.number) + ".";
    if (mark.right && verdict.singleOption) {
      if (mental) {
        // The card's answer: on the screen only.
        texts.screen += shared + mark.text;
        shared.clear();
      } else if (!verdict.keyOnScreen) {
        split("\n", kCorrectAnswerWas + mark.text);
      } else {
        shared += kCorrectAnswerWas + mark.text;
      }
    } else if (mark.right && !mark.rightOnScreen) {
      split(" " + mark.text, "[" + mark.text + "]");
    } else if (mark.right) {
      shared += "[" + mark.text + "]";
    } else {
      shared += " " + mark.text;
      if (mark.chosen && !mental) shared += " \033[31mWrong!\033[0m";
    }
    shared += '\n';
  }
  shared += '\n';
  if (!mental) {
    const AnswerOutcome& outcome = verdict.outcome;
    if (outcome.right)
      shared += "Right Answer!!!\n\n";
    else if (!outcome.skipped)
      shared += "\nWrong Answer!!!\n\n";
    else
      shared += skippedVerdict(outcome.retryPromised) + "\n\n";
  }
  split("", "");
  return texts;
}

std::string infoAndLink(const ExamTurn& turn) {
  const Obj_Block& question = *turn.question;
  std::string text;
  if (turn.infoShown && !question.info.empty()) text += "Info: \n" + question.info + "\n\n";
  if (turn.linkShown && !question.link.empty()) text += "Link: " + question.link + "\n\n";
  return text;
}

}  // namespace qm
