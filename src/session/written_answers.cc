/*
 * Checks a typed written answer. checkWrittenAnswer writes the typed lines into the report, cleans
 * them, and handles a ":q!" quit and a skipped answer. Otherwise it aligns the typed lines with
 * the expected lines through WrittenLineMatches and derives a right percentage and a penalty for
 * extra lines. scoreWrittenAnswer turns these into the verdict, the points earned and the answer
 * key. It writes a report form and a screen form, which differ in wording and in where the key
 * appears, and the run settings decide whether points count in retry mode.
 */
#include "session/written_answers.h"

#include <algorithm>

#include "config/settings.h"
#include "session/config_entries.h"
#include "util/text.h"
#include "util/unicode_spaces.h"

namespace qm {

namespace {

// The skipped verdict and the moved-to-the-end note are used by both checkWrittenAnswer and
// scoreWrittenAnswer, so their wording stays the same on both paths.
constexpr const char* kSkippedVerdict = "Don't you even try?";
constexpr const char* kMovedToTheEnd = " Question moved to the end of the queue...";
constexpr const char* kCorrectAnswerWas = "The correct answer was:\n\n";

// The expected lines that ask for something.
WrittenLines answerableLines(const WrittenLines& expected) {
  // An expected line with no alternatives is dropped here, so it counts neither in the matching
  // nor in the n that the right percentage divides by.
  WrittenLines lines;
  for (const auto& line : expected)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

void trimChar(std::string& text, char c) {
  const size_t first = text.find_first_not_of(c);
  // A text made only of c has no other character, so it is cleared. Otherwise the tail is erased
  // first, so that the offset found for the head is still valid.
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(c) + 1);
  text.erase(0, first);
}

void cleanTypedLines(std::vector<std::string>& typed) {
  for (std::string& line : typed) {
    const std::string_view kept = trimSpaces(line, " ");
    // kept is a view into line, so its offset from line.data() is where the kept part begins. The
    // tail is cut before the head, as in trimChar.
    const auto begin = static_cast<size_t>(kept.data() - line.data());
    line.erase(begin + kept.size());
    line.erase(0, begin);
    trimChar(line, '\t');
  }
  // Lines left empty are removed, so a blank typed line never counts as an extra line in the
  // penalty.
  std::erase_if(typed, [](const std::string& line) { return line.empty(); });
}

bool isQuitRequest(const std::vector<std::string>& typed) {
  if (typed.size() < 2) return false;
  // Only the first two cleaned lines are compared; any further lines do not affect the quit.
  return (typed[0] == ":q!" && typed[1] == ":q!") || (typed[0] == ":q!\n" && typed[1] == ":q!\n");
}

bool onlyBlanksAndTabs(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

std::vector<std::string> alternativesList(const WrittenLines& expected) {
  std::vector<std::string> list;
  for (const auto& line : expected) {
    // Each line reaching here comes from answerableLines, so it has a first alternative. Further
    // alternatives get a leading blank, which formatAnswerLines reads as a continuation.
    list.push_back(line[0]);
    for (size_t i = 1; i < line.size(); ++i) list.push_back(" " + line[i]);
  }
  return list;
}

std::string answerKey(const WrittenLines& expected) {
  std::string key;
  for (const auto& line : expected) {
    // For example, {{"ls", "ls -l"}} gives " -> ls\n    ls -l\n".
    key += " -> " + line[0] + "\n";
    for (size_t i = 1; i < line.size(); ++i) key += "    " + line[i] + "\n";
  }
  return key;
}

}  // namespace

int32_t matchWrittenLines(const WrittenLines& expected, const std::vector<std::string>& typed,
                          std::vector<bool>& expectedMatched, std::vector<bool>& typedMatched,
                          std::vector<std::string>& matchedTexts, int32_t start) {
  WrittenLineFlags flags;
  // The walk fills a fresh flags struct, and its vectors are then moved into the caller's out
  // parameters, replacing what they held.
  const int32_t count = WrittenLineMatches(expected, typed).walk(start, flags);
  expectedMatched = std::move(flags.expectedMatched);
  typedMatched = std::move(flags.typedMatched);
  matchedTexts = std::move(flags.matchedTexts);
  return count;
}

void formatAnswerLines(const std::vector<std::string>& alternatives, std::string& first, std::string& second) {
  std::string text;
  for (const std::string& entry : alternatives) {
    // A continuation entry already begins with one blank, so three more line its text up under the
    // text after " -> ", which is four characters wide.
    text += !entry.empty() && entry[0] == ' ' ? "   " : " -> ";
    text += entry + "\n";
  }
  text += '\n';
  first += text;
  second += text;
}

void scoreWrittenAnswer(const WrittenLines& expected, const std::vector<std::string>& typed, double points,
                        double score, double rightPercent, double penalty, bool& right, bool& skipped,
                        double& earnedPoints, std::string& report, std::string& screen) {
  const RunSettings& run = runSettings();
  // A single line that collapses to nothing counts as skipped here. The moved-to-the-end note
  // depends on retry mode alone, and earnedPoints is left untouched.
  if (typed.size() == 1) {
    std::string only = typed[0];
    collapseBlanks(only);
    if (only.empty()) {
      skipped = true;
      report += kSkippedVerdict;
      if (run.retryMode) report += kMovedToTheEnd;
      report += "\n\n";
      return;
    }
  }

  std::string reportForm, screenForm;
  // A score of 100 needs a zero penalty and every expected line matched, together with as many
  // typed lines as expected lines.
  if (score >= 100 && typed.size() == expected.size()) {
    report += "Totally Right Answer! (100%)\n\n";
    screen += "\nTotally Right Answer! (100%)\n\n";
    earnedPoints = points;
    right = true;
    return;
  }
  if (score > 0) {
    // Partial points count outside retry mode, or in exam mode; for example, a score of 75 on a
    // 2-point question earns 1.5. Otherwise earnedPoints keeps the caller's value.
    if (!run.retryMode || run.examMode) earnedPoints = score * 0.01 * points;
    const std::string partly = "\nAnswer only " + formatDecimal(score, 2) + "% partially right";
    reportForm += partly;
    screenForm += partly;
    if (penalty > 0) {
      screenForm += " (-" + formatDecimal(penalty, 2) + "% penalties)";
      reportForm += " (-" + formatDecimal(penalty, 2) + "% from penalties)";
    }
    reportForm += "...\n\n";
    screenForm += "...\n\n";
  } else if (rightPercent > 0) {
    reportForm += "Sorry, no points due to the penalties!!! (" + formatDecimal(rightPercent, 2) + "% lost)\n\n";
    screenForm += "\nSorry, no points due to the " + formatDecimal(penalty, 2) + "% penalties!!!\n\n";
  } else {
    reportForm += "Wrong Answer!!!\n\n";
    screenForm += "\nWrong Answer!!!\n\n";
  }

  const std::string key = answerKey(expected);
  // In exam mode or with a class list, the key goes only into the report. The forms are cleared
  // here so that the appends at the end add nothing a second time.
  if (run.examMode || classListInUse()) {
    report += reportForm;
    screen += screenForm + "\n";
    reportForm.clear();
    screenForm.clear();
    report += kCorrectAnswerWas + key + "\n";
  } else {
    reportForm += kCorrectAnswerWas + key + "\n";
    screenForm += kCorrectAnswerWas + key + "\n";
  }
  screen += screenForm;
  report += reportForm;
}

bool checkWrittenAnswer(std::vector<std::string>& typed, const WrittenLines& expectedLines, std::string& report,
                        double& earnedPoints, bool& quit, std::string& screen, double points, bool& right,
                        bool& skipped) {
  const RunSettings& run = runSettings();
  // The flags are reset so that every return below leaves them defined; earnedPoints is not reset.
  quit = false;
  right = false;
  skipped = false;
  report += '\n';
  // The report gets the lines as typed, before cleaning changes them.
  for (const std::string& line : typed) report += line + "\n";

  cleanTypedLines(typed);
  if (isQuitRequest(typed)) {
    // Quitting turns retry mode off in the shared run settings; run is a const reference, so the
    // write goes through runSettings().
    runSettings().retryMode = false;
    quit = true;
    return false;
  }
  // A line that cleaning leaves holding only blanks and tabs still counts as a skipped answer.
  const bool isSkipped = typed.empty() || (typed.size() == 1 && onlyBlanksAndTabs(typed[0]));
  const WrittenLines expected = answerableLines(expectedLines);
  const std::vector<std::string> alternatives = alternativesList(expected);

  if (isSkipped) {
    skipped = true;
    std::string reportForm = kSkippedVerdict;
    std::string screenForm = run.guiMode ? std::string("\n") + kSkippedVerdict : std::string(kSkippedVerdict);
    if (run.examMode && run.retryMode) {
      reportForm += kMovedToTheEnd;
      screenForm += kMovedToTheEnd;
    }
    reportForm += "\n\n";
    screenForm += "\n\n";
    // A skipped answer is shown its key only outside mental mode, exam mode and class-list use.
    if (!run.mentalMode && !run.examMode && !classListInUse()) {
      reportForm += kCorrectAnswerWas;
      screenForm += kCorrectAnswerWas;
      formatAnswerLines(alternatives, reportForm, screenForm);
      reportForm += '\n';
      if (run.mentalMode || run.guiMode) screenForm += '\n';
    }
    report += reportForm;
    screen += screenForm;
    return false;
  }

  report += '\n';
  if (run.guiMode) screen += '\n';

  const WrittenLineMatches matches(expected, typed);
  WrittenLineFlags alignment;
  // The alignment is the walk from bestStart, the start with the most matches. Its typedMatched
  // decides each typed line's prefix in the display below.
  const auto matched = static_cast<double>(matches.walk(matches.bestStart(), alignment));
  const std::vector<bool>& typedMatched = alignment.typedMatched;

  const auto n = static_cast<double>(expected.size());
  const auto t = static_cast<double>(typed.size());
  double rightPercent = 0, penalty = 0;
  // With no answerable lines, both percentages stay 0 and nothing is divided. For example, n = 4,
  // t = 6 and 3 matched give 75 percent right and a penalty of 50 × 2 / 4 = 25, so the score is
  // 50. Fewer typed lines than expected give no penalty, and capping the penalty at rightPercent
  // keeps the score at 0 or above.
  if (n > 0) {
    rightPercent = 100 * matched / n;
    penalty = std::clamp(50 * (t - n) / n, 0.0, 100.0);
    penalty = std::min(penalty, rightPercent);
  }
  const double score = rightPercent - penalty;

  std::string display = !run.guiMode && !run.mentalMode ? "\n" : "";
  for (size_t i = 0; i < typed.size(); ++i) {
    // Prefixes appear only below a score of 100: ">>> " for a typed line that matched, and " -> "
    // for one that did not.
    if (score < 100) display += typedMatched[i] ? ">>> " : " -> ";
    display += typed[i] + "\n";
  }
  screen += display;
  report += display;

  scoreWrittenAnswer(expected, typed, points, score, rightPercent, penalty, right, skipped, earnedPoints, report,
                     screen);
  return right;
}

void answerWrittenQuestionConsole(std::string& screen, std::vector<std::string>& typed, bool& quit,
                                  const std::shared_ptr<Obj_Block>& question, std::string& report,
                                  int32_t& rightCount, double points, bool& right, bool& skipped,
                                  double& earnedPoints) {
  right = checkWrittenAnswer(typed, question->writtenAnswers, report, earnedPoints, quit, screen, points, right,
                             skipped);
  // rightCount counts only fully right answers; partial points do not add to it.
  if (right) ++rightCount;
}

}  // namespace qm
