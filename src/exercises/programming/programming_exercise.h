// One code-reading exercise in one language, and the values drawn for one
// question generated from it.
//
// A ProgrammingExercise is plain data owned by the exercise tables and only
// read once built; a ProgrammingExerciseData is made empty by the caller for
// each question, filled here and completed by the exercise's output function.
// Placeholders are names between two percent signs ("%fromVal%"); every key of
// every container is written with its percent signs. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "util/run_random.h"

namespace qm {

/// The values of one generated question.
struct ProgrammingExerciseData {
  /// The template with every placeholder replaced by its value.
  std::string text;
  std::unordered_map<std::string, int32_t> intValues;
  std::unordered_map<std::string, std::string> strValues;
};

struct ProgrammingExercise {
  /// The prompt and the program, with placeholders; empty means no exercise.
  std::string codeTemplate;
  /// Candidates drawn per placeholder, in key order (the order fixes which
  /// random number serves which placeholder).
  std::map<std::string, std::vector<int>> intCandidates;
  std::map<std::string, std::vector<std::string>> strCandidates;
  /// Target placeholder -> placeholder whose integer it takes.
  std::unordered_map<std::string, std::string> intCopies;
  /// Target placeholder -> placeholders whose integers are added to it.
  std::unordered_map<std::string, std::vector<std::string>> intSums;
  /// Two text placeholders of which at most one keeps a non-empty text.
  std::unordered_map<std::string, std::string> exclusivePairs;

  /// Draws one text per `strCandidates` entry, then one integer per
  /// `intCandidates` entry, then one number per exclusive pair whose two
  /// sides are both non-empty (odd: the key is emptied, even: its partner);
  /// applies the copies, then the sums; copies the template into `data->text`
  /// and replaces every placeholder by its value.
  /// REQUIRES: `data` is empty and every candidate list holds a value.
  void fillExerciseData(ProgrammingExerciseData* data, const DrawSource& draw) const;
};

}  // namespace qm
