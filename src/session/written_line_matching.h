// Matching the typed lines of a written answer to its expected lines, in
// order.
//
// A typed line matches an expected line when it equals one of the line's
// alternatives once both have their accents folded (stripAccents) and their
// blanks collapsed (collapseBlanks); bytes are compared exactly otherwise, so
// case matters. A tab is a blank. The walk from a start index takes the typed lines
// from there on, each matched to the first expected line at or after the one
// past the previous match; a typed line that matches none of them is passed
// over. The alignment of an answer is the walk from the start index with the
// most matches, the lowest on ties.
//
// WrittenLineMatches reduces every line once and looks it up once, which
// gives the table of matches: each typed line reads as one alternative text
// (or none), and each alternative text lists the expected lines that accept
// it. The walks and the alignment then cost at most typed x expected steps,
// with memory in proportion to the lines and alternatives. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

/// Expected lines in order, each a list of accepted alternatives.
using WrittenLines = std::vector<std::vector<std::string>>;

/// Runs of blanks (tabs, carriage returns, vertical tabs, form feeds and
/// Unicode space characters among them) become one blank, then the ends are
/// trimmed. Line feeds stay: they part the lines of an answer.
void collapseBlanks(std::string& text);

/// The typed answer as the window hands it in: tabs and the other control
/// characters of white space are blanks, runs of blanks become one,
/// and the ends are trimmed of blanks and Unicode spaces, but a Unicode
/// space inside (a no-break space typed with AltGr+Space) stays as it was
/// typed: the report keeps it, and it matches as a blank all the same.
void tidyTypedAnswer(std::string& text);

/// The flags of one walk: which typed and expected lines matched, and the
/// typed line that matched each expected line (empty when none).
struct WrittenLineFlags {
  std::vector<bool> expectedMatched;
  std::vector<bool> typedMatched;
  std::vector<std::string> matchedTexts;
};

class WrittenLineMatches {
 public:
  /// Keeps references to both lists: they must outlive this object unchanged.
  WrittenLineMatches(const WrittenLines& expected, const std::vector<std::string>& typed);

  bool matches(size_t typedLine, size_t expectedLine) const;

  /// The walk from `start` (none when it is out of range); the number of
  /// matches.
  int32_t walk(int32_t start, WrittenLineFlags& flags) const;

  /// The number of matches of the walk from every start index, in one pass.
  std::vector<int32_t> matchCountsFromEachStart() const;

  /// The start index of the alignment (0 when no walk matches anything).
  int32_t bestStart() const;

 private:
  const WrittenLines& expected_;
  const std::vector<std::string>& typed_;
  // The alternative text each typed line reads as (-1: none).
  std::vector<int32_t> typedTexts_;
  // For each alternative text, the expected lines that accept it, ascending.
  std::vector<std::vector<size_t>> acceptingLines_;
};

}  // namespace qm
