// The verdict of a written answer as a plain value: the typed lines of a
// "[W]" question matched against the expected lines and scored with partial
// points and penalties. Each front end writes it into texts of its own
// (written_verdict_texts.h).
//
// An answer is right only when every expected line was typed, in order, and
// nothing more. Each expected line accepts any of its alternatives, compared
// byte for byte once accents are folded, white space of every kind read as
// blanks (a tab is a blank), runs of blanks collapsed and the ends trimmed
// (written_line_matching.h). A typed line of white space only is no line. An expected line without
// alternatives (a blank line of the answer) asks for nothing: it is left out
// of the matching, the count of expected lines and the answer key. Typing
// ":q!" as the first two lines asks to end the run instead.
#pragma once

#include <string>
#include <vector>

#include "config/settings.h"
#include "session/answer_outcome.h"
#include "session/written_line_matching.h"

namespace qm {

struct WrittenVerdict {
  AnswerOutcome outcome;
  /// ":q!" twice: the student ends the run; nothing was judged.
  bool quit = false;
  /// The lines as typed, for the report.
  std::vector<std::string> typed;
  /// The typed lines that count: white space trimmed at their ends, empty
  /// ones dropped; and which of them matched an expected line.
  std::vector<std::string> lines;
  std::vector<bool> matched;
  /// In percent of the question: the share of expected lines matched (R),
  /// the penalty for lines beyond their number (P), and the score R - P.
  double rightPercent = 0;
  double penalty = 0;
  double score = 0;
  /// The expected lines that ask for something.
  WrittenLines key;
  /// The screen may show the key: not in an exam, nor with a class list.
  bool keyOnScreen = false;
};

/// Judges `typed` against `expected` for a question worth `points`: the
/// question's points when right, the score's share of them when partly
/// right. Whether the screen may show the key follows `run`. Leaves
/// outcome.askedAgain to the engine.
WrittenVerdict writtenVerdict(const WrittenLines& expected, std::vector<std::string> typed, double points,
                              const RunSettings& run);

}  // namespace qm
