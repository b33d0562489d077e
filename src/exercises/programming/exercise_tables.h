// The programming-exercise tables: the "--progLang" names, the exercise
// records (five exercises, each in five languages) and the output function of
// each exercise.
//
// Built once by initProgrammingExerciseTables at start-up and only read
// afterwards, on the main thread; they live until the process ends.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "exercises/programming/programming_exercise.h"

namespace qm {

/// Language ids of the shown programs.
enum ProgrammingLanguageId : int {
  kLanguageC = 0,
  kLanguageCpp = 1,
  kLanguageJava = 2,
  kLanguageCSharp = 3,
  kLanguagePython = 4,
};

/// Completes one generated question's text and returns what its program prints.
using ExerciseOutputFunction = std::function<std::string(ProgrammingExerciseData*)>;

/// "--progLang" value (exact, case-sensitive) -> language id.
const std::unordered_map<std::string, int>& programmingLanguages();
/// The language id that `name` names: a name of programmingLanguages, or one
/// of the other common spellings "c#" and "cs", in any mix of upper and lower
/// case; nothing for any other name.
std::optional<int> findProgrammingLanguage(std::string_view name);
/// The names findProgrammingLanguage knows, for a refusal:
/// "c, cpp (or c++), java, cSharp (or c#, cs), python (or py)".
inline constexpr std::string_view kProgrammingLanguageNames = "c, cpp (or c++), java, cSharp (or c#, cs), python (or py)";
/// Exercise id -> language id -> record.
const std::unordered_map<std::string, std::unordered_map<int, ProgrammingExercise>>& programmingExercises();
/// Exercise id -> output function.
const std::map<std::string, ExerciseOutputFunction>& programmingScriptsOutputFunctions();

/// Builds the three tables (names, output functions, records, in that order);
/// called at start-up. Calling it again changes nothing.
void initProgrammingExerciseTables();

/// The record of `exerciseId` in `languageId`, or the empty record (empty
/// template: no such exercise). Never inserts into the tables.
const ProgrammingExercise& findProgrammingExercise(const std::string& exerciseId, int languageId);

}  // namespace qm
