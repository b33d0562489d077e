/*
 * Turns a WrittenVerdict into a screen text and a report text. writtenVerdictTexts starts the
 * report with the lines as typed and stops there for a quit. A skipped answer gets its verdict
 * and, only where the key may be shown, the key. Every other answer gets the judged lines and then
 * the scored verdict in both texts. The layout flags change only where blank lines and line breaks
 * go.
 */
#include "session/written_verdict_texts.h"

#include "session/answer_key.h"
#include "util/text.h"

namespace qm {

namespace {

void appendToBoth(VerdictTexts& texts, const std::string& text) {
  texts.screen += text;
  texts.report += text;
}

void appendSkipped(const WrittenVerdict& verdict, const WrittenLayout& layout, VerdictTexts& texts) {
  const std::string line = skippedVerdict(verdict.outcome.retryPromised) + "\n\n";
  texts.report += line;
  texts.screen += layout.skippedVerdictOnItsOwnLine ? "\n" + line : line;
  // When the screen may not show the key, the report of a skipped answer goes without it too.
  if (!verdict.keyOnScreen) return;
  const std::string key = kCorrectAnswerWas + formatAnswerKey(verdict.key, kVerdictKeyIndents) + "\n";
  texts.report += key + "\n";
  texts.screen += layout.blankLineAfterSkippedKey ? key + "\n" : key;
}

void appendJudgedLines(const WrittenVerdict& verdict, VerdictTexts& texts) {
  std::string shown;
  for (size_t i = 0; i < verdict.lines.size(); ++i) {
    // Markers appear only below a full score; matched is indexed like lines.
    if (verdict.score < 100) shown += verdict.matched[i] ? ">>> " : " -> ";
    shown += verdict.lines[i] + "\n";
  }
  appendToBoth(texts, shown);
}

void appendScored(const WrittenVerdict& verdict, VerdictTexts& texts) {
  if (verdict.outcome.right) {
    texts.report += "Totally Right Answer! (100%)\n\n";
    texts.screen += "\nTotally Right Answer! (100%)\n\n";
    return;
  }
  std::string reportForm, screenForm;
  if (verdict.score > 0) {
    const std::string partly = "\nAnswer only " + formatDecimal(verdict.score, 2) + "% partially right";
    reportForm += partly;
    screenForm += partly;
    if (verdict.penalty > 0) {
      screenForm += " (-" + formatDecimal(verdict.penalty, 2) + "% penalties)";
      reportForm += " (-" + formatDecimal(verdict.penalty, 2) + "% from penalties)";
    }
    reportForm += "...\n\n";
    screenForm += "...\n\n";
  } else if (verdict.rightPercent > 0) {
    reportForm += "Sorry, no points due to the penalties!!! (" + formatDecimal(verdict.rightPercent, 2) + "% lost)\n\n";
    screenForm += "\nSorry, no points due to the " + formatDecimal(verdict.penalty, 2) + "% penalties!!!\n\n";
  } else {
    reportForm += "Wrong Answer!!!\n\n";
    screenForm += "\nWrong Answer!!!\n\n";
  }
  const std::string key = kCorrectAnswerWas + formatAnswerKey(verdict.key, kVerdictKeyIndents) + "\n";
  texts.report += reportForm + key;
  // A right answer returned earlier without any key. Here the report always gets the key, and the
  // screen gets a blank line in its place when the key is hidden.
  texts.screen += verdict.keyOnScreen ? screenForm + key : screenForm + "\n";
}

}  // namespace

VerdictTexts writtenVerdictTexts(const WrittenVerdict& verdict, const WrittenLayout& layout) {
  VerdictTexts texts;
  texts.report = "\n";
  // The raw copy, not the cleaned lines, so blanks and empty lines appear as typed.
  for (const std::string& line : verdict.typed) texts.report += line + "\n";
  if (verdict.quit) return texts;
  if (verdict.outcome.skipped) {
    appendSkipped(verdict, layout, texts);
    return texts;
  }
  texts.report += layout.blankLineBeforeJudgedLinesInReport ? "\n\n" : "\n";
  texts.screen += "\n";
  appendJudgedLines(verdict, texts);
  appendScored(verdict, texts);
  return texts;
}

}  // namespace qm
