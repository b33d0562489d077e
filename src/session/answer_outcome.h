// What one answer came to, as the tally, the retry queue and the class list
// count it: the same value for a choice and a written answer, whichever front
// end asked. A plain value.
#pragma once

namespace qm {

struct AnswerOutcome {
  bool right = false;
  /// No answer was given: no option chosen, nothing typed.
  bool skipped = false;
  /// Percent of the whole exam; 0 unless the answer earned points.
  double earned = 0;
  /// A choice question whose options are all right.
  bool flashCard = false;
  /// A choice question with no option to choose.
  bool withoutOptions = false;
  /// The question comes back later in the run; the verdict may say so.
  bool askedAgain = false;
};

}  // namespace qm
