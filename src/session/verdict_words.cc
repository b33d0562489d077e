/*
 * Builds the two verdict texts that vary: the skipped-question line with its optional retry
 * promise, and the singular or plural information page count.
 */
#include "session/verdict_words.h"

namespace qm {

std::string skippedVerdict(bool retryPromised) {
  std::string line = "Don't you even try?";
  if (retryPromised) line += " Question moved to the end of the queue...";
  return line;
}

std::string informationPages(int32_t count) {
  return std::to_string(count) + (count == 1 ? " information page" : " information pages");
}

}  // namespace qm
