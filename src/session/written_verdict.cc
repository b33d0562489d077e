/*
 * Judges a written answer in one pass. A raw copy of the typed lines is kept for the report, then
 * the lines are trimmed and empty ones dropped. The quit request is checked on the cleaned lines
 * before any scoring. Only after that are the answerable expected lines taken as the key, matched
 * from the best start, and the match count turned into percentages and earned points.
 */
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

// White space of every kind, as blanks: blanks, tabs, the other ASCII ones a
// line can hold, and the Unicode spaces.
constexpr std::string_view kLineWhiteSpace = " \t\r\v\f";

void cleanTypedLines(std::vector<std::string>& typed) {
  for (std::string& line : typed) {
    const std::string_view kept = trimSpaces(line, kLineWhiteSpace);
    const auto begin = static_cast<size_t>(kept.data() - line.data());
    // The tail is cut before the head so that begin still counts from the line's old start: for "
    // ls -l " the kept part begins at 2 with 5 bytes, erasing from 7 drops the trailing blank,
    // then erasing 2 front bytes leaves "ls -l".
    line.erase(begin + kept.size());
    line.erase(0, begin);
  }
  std::erase_if(typed, [](const std::string& line) { return line.empty(); });
}

bool isQuitRequest(const std::vector<std::string>& typed) {
  // Reads the cleaned lines, so leading blank lines and padding around ":q!" do not stop the
  // request, and lines after the first two are ignored.
  if (typed.size() < 2) return false;
  return (typed[0] == ":q!" && typed[1] == ":q!") || (typed[0] == ":q!\n" && typed[1] == ":q!\n");
}

}  // namespace

WrittenVerdict writtenVerdict(const WrittenLines& expectedLines, std::vector<std::string> typed, double points,
                              const RunSettings& run) {
  WrittenVerdict verdict;
  // Copied before cleaning so the report shows the lines exactly as typed, blanks and empty lines
  // included.
  verdict.typed = typed;
  cleanTypedLines(typed);
  if (isQuitRequest(typed)) {
    verdict.quit = true;
    return verdict;
  }
  // Set before the empty check so a skipped answer can still show the key.
  verdict.key = answerableLines(expectedLines);
  verdict.keyOnScreen = !run.examMode && !classListInUse(run);
  if (typed.empty()) {
    verdict.outcome.skipped = verdict.outcome.nothingTyped = true;
    return verdict;
  }

  const WrittenLines& expected = verdict.key;
  const WrittenLineMatches matches(expected, typed);
  WrittenLineFlags alignment;
  const auto matched = static_cast<double>(matches.walk(matches.bestStart(), alignment));
  const auto n = static_cast<double>(expected.size());
  const auto t = static_cast<double>(typed.size());
  // With no answerable expected line every percentage stays 0, so the answer can only be wrong.
  if (n > 0) {
    verdict.rightPercent = 100 * matched / n;
    // Each line beyond the expected count costs half a line's share, capped at 100 and at
    // rightPercent so the score never drops below 0: 1 of 2 matched with 7 typed gives R 50 and P
    // 50*5/2 = 125, clamped to 100, then to 50, so the score is 0.
    verdict.penalty = std::min(std::clamp(50 * (t - n) / n, 0.0, 100.0), verdict.rightPercent);
  }
  verdict.score = verdict.rightPercent - verdict.penalty;
  verdict.matched = std::move(alignment.typedMatched);
  verdict.lines = std::move(typed);

  AnswerOutcome& outcome = verdict.outcome;
  if (verdict.score >= 100 && verdict.lines.size() == expected.size()) {
    outcome.right = true;
    outcome.earned = points;
  } else if (verdict.score > 0) {
    outcome.earned = verdict.score * 0.01 * points;
  }
  return verdict;
}

}  // namespace qm
