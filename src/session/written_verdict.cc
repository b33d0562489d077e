#include "session/written_verdict.h"

#include <algorithm>

#include "util/unicode_spaces.h"

namespace qm {

namespace {

// The expected lines that ask for something.
WrittenLines answerableLines(const WrittenLines& expected) {
  WrittenLines lines;
  for (const auto& line : expected)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

void trimChar(std::string& text, char c) {
  const size_t first = text.find_first_not_of(c);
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
    const auto begin = static_cast<size_t>(kept.data() - line.data());
    line.erase(begin + kept.size());
    line.erase(0, begin);
    trimChar(line, '\t');
  }
  std::erase_if(typed, [](const std::string& line) { return line.empty(); });
}

bool isQuitRequest(const std::vector<std::string>& typed) {
  if (typed.size() < 2) return false;
  return (typed[0] == ":q!" && typed[1] == ":q!") || (typed[0] == ":q!\n" && typed[1] == ":q!\n");
}

bool onlyBlanksAndTabs(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// One line that collapses to nothing, which the cleaning leaves (a carriage
// return, say).
bool isBlankLine(const std::vector<std::string>& lines) {
  if (lines.size() != 1) return false;
  std::string only = lines[0];
  collapseBlanks(only);
  return only.empty();
}

}  // namespace

WrittenVerdict writtenVerdict(const WrittenLines& expectedLines, std::vector<std::string> typed, double points,
                              const RunSettings& run) {
  WrittenVerdict verdict;
  verdict.typed = typed;
  cleanTypedLines(typed);
  if (isQuitRequest(typed)) {
    verdict.quit = true;
    return verdict;
  }
  verdict.key = answerableLines(expectedLines);
  verdict.keyOnScreen = !run.examMode && !classListInUse(run);
  if (typed.empty() || (typed.size() == 1 && onlyBlanksAndTabs(typed[0]))) {
    verdict.outcome.skipped = verdict.outcome.nothingTyped = true;
    return verdict;
  }

  const WrittenLines& expected = verdict.key;
  const WrittenLineMatches matches(expected, typed);
  WrittenLineFlags alignment;
  const auto matched = static_cast<double>(matches.walk(matches.bestStart(), alignment));
  const auto n = static_cast<double>(expected.size());
  const auto t = static_cast<double>(typed.size());
  if (n > 0) {
    verdict.rightPercent = 100 * matched / n;
    verdict.penalty = std::min(std::clamp(50 * (t - n) / n, 0.0, 100.0), verdict.rightPercent);
  }
  verdict.score = verdict.rightPercent - verdict.penalty;
  verdict.matched = std::move(alignment.typedMatched);
  verdict.lines = std::move(typed);

  AnswerOutcome& outcome = verdict.outcome;
  if (isBlankLine(verdict.lines)) {
    verdict.blankLine = true;
    outcome.skipped = true;
  } else if (verdict.score >= 100 && verdict.lines.size() == expected.size()) {
    outcome.right = true;
    outcome.earned = points;
  } else if (verdict.score > 0) {
    outcome.earned = verdict.score * 0.01 * points;
  }
  return verdict;
}

}  // namespace qm
