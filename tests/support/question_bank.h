// Generated question files for tests of loading and exporting: every tag of
// the question-file language, with the odd spellings a teacher's file may hold
// (CRLF and lone CR line ends, accented letters, one that folds into a tag,
// unknown bracketed words, a "[" left open, blank and junk tag texts, double
// quotes, more options than an export takes).
//
// The same seed and size give the same bytes on every machine: the generator
// draws from its own generator, never from the standard distributions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qmtest {

struct QuestionBankShape {
  /// The file is cut at the end of the first question that reaches this size.
  size_t bytes = 1 << 20;
  uint32_t seed = 1;
  /// Every written-answer line repeats one alternative (spelled with different
  /// blanks around it), so that the model answer of an export is the same
  /// whatever rand draws.
  bool sameAlternatives = false;
  /// Starts the file with a [CONFIG] block.
  bool configBlock = true;
};

/// A question file of about `shape.bytes` bytes, in UTF-8.
std::string generateQuestionBank(const QuestionBankShape& shape);

}  // namespace qmtest
