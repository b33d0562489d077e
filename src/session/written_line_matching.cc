#include "session/written_line_matching.h"

#include <unordered_map>
#include <utility>

#include "util/accents.h"
#include "util/text.h"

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
  replaceAll(text, "  ", " ");
  ltrim(text);
  rtrim(text);
}

WrittenLineMatches::WrittenLineMatches(const WrittenLines& expected, const std::vector<std::string>& typed)
    : expected_(expected), typed_(typed), typedRows_(typed.size(), -1) {
  // Every distinct alternative gets a number; each expected line lists the
  // numbers it accepts.
  std::unordered_map<std::string, int32_t> numbers;
  std::vector<std::vector<int32_t>> accepted(expected.size());
  for (size_t e = 0; e < expected.size(); ++e) {
    for (const std::string& alternative : expected[e]) {
      const auto number = static_cast<int32_t>(numbers.size());
      accepted[e].push_back(numbers.try_emplace(reduced(alternative), number).first->second);
    }
  }

  // A row for each number that some typed line reads as.
  std::vector<int32_t> rowOfNumber(numbers.size(), -1);
  int32_t rows = 0;
  for (size_t t = 0; t < typed.size(); ++t) {
    const auto found = numbers.find(reduced(typed[t]));
    if (found == numbers.end()) continue;
    int32_t& row = rowOfNumber[static_cast<size_t>(found->second)];
    if (row < 0) row = rows++;
    typedRows_[t] = row;
  }

  const size_t width = expected.size();
  table_.assign(static_cast<size_t>(rows) * width, 0);
  for (size_t e = 0; e < width; ++e) {
    for (int32_t number : accepted[e]) {
      const int32_t row = rowOfNumber[static_cast<size_t>(number)];
      if (row >= 0) table_[static_cast<size_t>(row) * width + e] = 1;
    }
  }
}

bool WrittenLineMatches::matches(size_t typedLine, size_t expectedLine) const {
  const int32_t row = typedRows_[typedLine];
  return row >= 0 && table_[static_cast<size_t>(row) * expected_.size() + expectedLine] != 0;
}

int32_t WrittenLineMatches::walk(int32_t start, WrittenLineFlags& flags) const {
  flags.expectedMatched.assign(expected_.size(), false);
  flags.typedMatched.assign(typed_.size(), false);
  flags.matchedTexts.assign(expected_.size(), std::string());
  if (start < 0 || static_cast<size_t>(start) >= typed_.size()) return 0;
  int32_t count = 0;
  size_t next = 0;
  for (size_t t = static_cast<size_t>(start); t < typed_.size() && next < expected_.size(); ++t) {
    if (typedRows_[t] < 0) continue;
    for (size_t e = next; e < expected_.size(); ++e) {
      if (!matches(t, e)) continue;
      flags.typedMatched[t] = true;
      flags.expectedMatched[e] = true;
      flags.matchedTexts[e] = typed_[t];
      ++count;
      next = e + 1;
      break;
    }
  }
  return count;
}

std::vector<int32_t> WrittenLineMatches::matchCountsFromEachStart() const {
  // fromHere[e]: the matches that a walk still makes when it reaches the
  // current typed line with expected line e next. Filled from the last typed
  // line back to the first, one row of expected lines at a time.
  const size_t width = expected_.size();
  std::vector<int32_t> fromNext(width + 1, 0), fromHere(width + 1, 0);
  std::vector<int32_t> counts(typed_.size(), 0);
  for (size_t t = typed_.size(); t-- > 0;) {
    if (typedRows_[t] >= 0) {
      size_t firstMatch = width;  // none yet
      for (size_t e = width; e-- > 0;) {
        if (matches(t, e)) firstMatch = e;
        fromHere[e] = firstMatch < width ? 1 + fromNext[firstMatch + 1] : fromNext[e];
      }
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
    if (counts[start] > bestCount) {
      bestCount = counts[start];
      best = static_cast<int32_t>(start);
    }
  }
  return best;
}

}  // namespace qm
