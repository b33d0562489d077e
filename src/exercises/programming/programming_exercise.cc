/*
 * Turns one exercise record into one question. It draws a candidate for each placeholder from the
 * caller's DrawSource, applies the pair, copy and sum rules, and then substitutes every value into
 * the copied template.
 */
#include "exercises/programming/programming_exercise.h"

#include <cstdlib>
#include <string>

#include "util/text.h"

namespace qm {

namespace {

// r mod n for the candidate list; a scripted negative number still picks a
// candidate.
template <typename T>
const T& pick(const std::vector<T>& candidates, int r) {
  const auto n = static_cast<long long>(candidates.size());
  // The value is reduced modulo the list size and shifted back into range. For example, r = -1
  // with 3 candidates picks index 2. The long long arithmetic keeps the size from being narrowed.
  return candidates[static_cast<size_t>(((r % n) + n) % n)];
}

}  // namespace

void ProgrammingExercise::fillExerciseData(ProgrammingExerciseData* data, const DrawSource& draw) const {
  for (const auto& [placeholder, candidates] : strCandidates)
    data->strValues[placeholder] = pick(candidates, draw());
  data->text = codeTemplate;
  for (const auto& [placeholder, candidates] : intCandidates)
    data->intValues[placeholder] = pick(candidates, draw());

  for (const auto& [first, second] : exclusivePairs) {
    std::string& a = data->strValues[first];
    std::string& b = data->strValues[second];
    // A side whose key is absent is inserted here as an empty text, so it takes no draw.
    if (a.empty() || b.empty()) continue;
    if (draw() % 2 != 0)
      a.clear();
    else
      b.clear();
  }
  for (const auto& [target, source] : intCopies) {
    // A missing source is inserted with 0 by operator[].
    const int32_t value = data->intValues[source];
    data->intValues[target] = value;
  }
  // Sums run after copies, so a target can start from its copied value.
  for (const auto& [target, addends] : intSums)
    for (const std::string& addend : addends) {
      const int32_t value = data->intValues[addend];
      data->intValues[target] += value;
    }

  // Texts are replaced before integers, and each pass walks an unordered map.
  for (const auto& [placeholder, value] : data->strValues) replaceAllIfNotEmpty(data->text, placeholder, value);
  for (const auto& [placeholder, value] : data->intValues)
    replaceAllIfNotEmpty(data->text, placeholder, std::to_string(value));
}

}  // namespace qm
