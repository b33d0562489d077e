/*
 * Builds a match table for a written answer and walks it. The constructor reduces each alternative
 * and each typed line once and numbers the distinct reduced alternatives, so a match test becomes
 * a search in a sorted list of expected lines. walk follows the table from one start.
 * matchCountsFromEachStart finds every start's count in one backward pass, and bestStart picks the
 * first highest count from it.
 */
#include "session/written_line_matching.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "util/accents.h"
#include "util/text.h"
#include "util/unicode_spaces.h"

namespace qm {

namespace {

// The form in which lines are compared.
std::string reduced(std::string text) {
  stripAccents(text);
  collapseBlanks(text);
  return text;
}

}  // namespace

void collapseBlanks(std::string& text) {
  if (text.empty()) return;
  // Unicode spaces become blanks before runs are shortened, so they are collapsed and trimmed like
  // blanks.
  unicodeSpacesToBlanks(text);
  for (char& c : text)
    if (c == '\t' || c == '\v' || c == '\f' || c == '\r') c = ' ';
  replaceAll(text, "  ", " ");
  ltrim(text);
  rtrim(text);
}

void tidyTypedAnswer(std::string& text) {
  for (char& c : text)
    if (c == '\t' || c == '\v' || c == '\f' || c == '\r') c = ' ';
  replaceAll(text, "  ", " ");
  // Unlike collapseBlanks, this does not convert Unicode spaces, so one inside the text stays as
  // typed; only the ends are trimmed.
  text = std::string(trimSpaces(text, " \t\n\v\f\r"));
}

WrittenLineMatches::WrittenLineMatches(const WrittenLines& expected, const std::vector<std::string>& typed)
    : expected_(expected), typed_(typed), typedTexts_(typed.size(), -1) {
  std::unordered_map<std::string, int32_t> texts;  // reduced alternative -> its number
  for (size_t e = 0; e < expected.size(); ++e) {
    for (const std::string& alternative : expected[e]) {
      // A reduced text seen for the first time gets the next number and an empty row. Alternatives
      // that reduce alike, in any line, share one number.
      const auto [entry, added] = texts.try_emplace(reduced(alternative), static_cast<int32_t>(texts.size()));
      if (added) acceptingLines_.emplace_back();
      std::vector<size_t>& lines = acceptingLines_[static_cast<size_t>(entry->second)];
      // Expected lines are visited in ascending order, so each row stays sorted for binary_search
      // and lower_bound. Comparing with the last entry drops the repeat when two alternatives of
      // one line reduce alike.
      if (lines.empty() || lines.back() != e) lines.push_back(e);
    }
  }
  for (size_t t = 0; t < typed.size(); ++t) {
    const auto found = texts.find(reduced(typed[t]));
    // A typed line whose reduced text matches no alternative keeps -1 and matches nothing.
    if (found != texts.end()) typedTexts_[t] = found->second;
  }
}

bool WrittenLineMatches::matches(size_t typedLine, size_t expectedLine) const {
  const int32_t text = typedTexts_[typedLine];
  if (text < 0) return false;
  const std::vector<size_t>& lines = acceptingLines_[static_cast<size_t>(text)];
  return std::binary_search(lines.begin(), lines.end(), expectedLine);
}

int32_t WrittenLineMatches::walk(int32_t start, WrittenLineFlags& flags) const {
  flags.expectedMatched.assign(expected_.size(), false);
  flags.typedMatched.assign(typed_.size(), false);
  flags.matchedTexts.assign(expected_.size(), std::string());
  // The flags are sized before the range check, so even an out-of-range start returns all-false
  // flags of full length.
  if (start < 0 || static_cast<size_t>(start) >= typed_.size()) return 0;
  int32_t count = 0;
  size_t next = 0;
  for (size_t t = static_cast<size_t>(start); t < typed_.size() && next < expected_.size(); ++t) {
    if (typedTexts_[t] < 0) continue;
    const std::vector<size_t>& lines = acceptingLines_[static_cast<size_t>(typedTexts_[t])];
    // lower_bound picks the first accepting expected line at or after next; this greedy choice is
    // the walk's rule.
    const auto first = std::lower_bound(lines.begin(), lines.end(), next);
    if (first == lines.end()) continue;
    flags.typedMatched[t] = true;
    flags.expectedMatched[*first] = true;
    flags.matchedTexts[*first] = typed_[t];
    ++count;
    next = *first + 1;
  }
  return count;
}

std::vector<int32_t> WrittenLineMatches::matchCountsFromEachStart() const {
  // fromHere[e]: the matches that a walk still makes when it reaches the
  // current typed line with expected line e next. Filled from the last typed
  // line back to the first, one row of expected lines at a time; a typed line
  // that matches nothing leaves the row as it is.
  const size_t width = expected_.size();
  std::vector<int32_t> fromNext(width + 1, 0), fromHere(width + 1, 0);
  std::vector<int32_t> counts(typed_.size(), 0);
  for (size_t t = typed_.size(); t-- > 0;) {
    if (typedTexts_[t] >= 0) {
      const std::vector<size_t>& lines = acceptingLines_[static_cast<size_t>(typedTexts_[t])];
      size_t unseen = lines.size();  // lines[unseen..] lie at or after e
      size_t firstMatch = width;     // none yet
      for (size_t e = width; e-- > 0;) {
        // unseen moves down through lines as e falls, so firstMatch is the lowest accepting line
        // at or after e. Each row costs width steps.
        if (unseen > 0 && lines[unseen - 1] == e) firstMatch = lines[--unseen];
        // For example, with expected {a},{b} and typed a,b: at t = 1 ("b") the row becomes [1, 1].
        // At t = 0 ("a"), e = 0 gives firstMatch 0, so fromHere[0] = 1 + fromNext[1] = 2, the
        // count from start 0.
        fromHere[e] = firstMatch < width ? 1 + fromNext[firstMatch + 1] : fromNext[e];
      }
      // After the swap, this row becomes the one the next earlier typed line builds on. A typed
      // line with no text skips the swap and keeps the row unchanged.
      std::swap(fromHere, fromNext);
    }
    counts[t] = fromNext[0];
  }
  return counts;
}

int32_t WrittenLineMatches::bestStart() const {
  const std::vector<int32_t> counts = matchCountsFromEachStart();
  int32_t best = 0, bestCount = 0;
  for (size_t start = 0; start < counts.size(); ++start) {
    // The strict > keeps the lowest start on ties, and best stays 0 when every count is 0.
    if (counts[start] > bestCount) {
      bestCount = counts[start];
      best = static_cast<int32_t>(start);
    }
  }
  return best;
}

}  // namespace qm
