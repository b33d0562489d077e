// What one answer came to, as the tally, the retry queue and the class list
// count it: the same value for a choice and a written answer, whichever front
// end asked. A plain value.
#pragma once

namespace qm {

struct AnswerOutcome {
  bool right = false;
  /// No answer was given: no option chosen, nothing typed.
  bool skipped = false;
  /// An information page was read: there was nothing to answer, so it is
  /// neither right nor skipped.
  bool information = false;
  /// Percent of the whole exam; 0 unless the answer earned points.
  double earned = 0;
  /// A choice question whose options are all right.
  bool flashCard = false;
  /// Asked with no option to choose: only a card (mental mode) of a written
  /// question or of an information page is.
  bool withoutOptions = false;
  /// A written answer left empty.
  bool nothingTyped = false;
  /// The question comes back later in the run.
  bool askedAgain = false;
  /// The verdict says the question comes back (promisesRetry).
  bool retryPromised = false;
};

}  // namespace qm
