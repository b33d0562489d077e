/*
 * Each search resumes just past the last match, so "aa" in "aaaa" counts 2.
 */
#include "support/text_counts.h"

namespace qmtest {

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace qmtest
