// Question-file text generated from the programming exercises, for "--print"
// and "--run".
//
// Each generated question is a written-answer question: "[Q]", the program
// with its prompt, "[W]", what the program prints, and a blank line. The
// session driver calls generateRequestedExercises once, while it prepares the
// exam, with the run's random source (util/run_random.h); everything here runs
// on the main thread and draws only from the source it is handed.
#pragma once

#include <string>

#include "config/command_line.h"
#include "exercises/programming/programming_exercise.h"

namespace qm {

/// The "-q" value read as a decimal integer from its start (leading blanks
/// and a sign allowed, anything after the number ignored); 1 to 200 is the
/// count, anything else (also an absent "-q") gives 10.
int generatedQuestionCount(const CommandLine& commandLine);

/// The language id that "--progLang" names (findProgrammingLanguage), or 1
/// (C++) when it is absent or names no language.
int chosenLanguageId(const CommandLine& commandLine);

/// The usage error of a "--progLang" that names no language, or of a "--run"
/// or "--print" that names no exercise, with the names known (and the one
/// meant, when a name is a typing slip of it); empty when there is none.
std::string exerciseRequestProblem(const CommandLine& commandLine);

/// The written answer for a program's output: the output itself, except that
/// in Java and C#, which print decimals with the machine's decimal separator,
/// each line with a point also accepts the same line with a comma
/// ("0.666667[||]0,666667").
std::string writtenAnswerFor(int languageId, const std::string& output);

/// `count` questions of `exerciseId` in `languageId`, drawing from `draw`;
/// empty when the exercise does not exist in that language.
std::string generateExerciseQuestions(const std::string& exerciseId, int languageId, int count,
                                      const DrawSource& draw);

struct GeneratedExercises {
  /// The question-file text of "--print", or else of "--run"; empty when it
  /// named no exercise or none was given.
  std::string text;
  /// "--print" was given: print `text` (printGeneratedExercises) and end.
  bool printRequested = false;
  /// The exercise `text` was built for (empty when there is no text).
  std::string exerciseId;
};

/// The text for the exercise "--print" names, or else "--run" ("--print"
/// wins), with the count and the language above, drawn from `draw` (the run's
/// random source). An unknown exercise (which the command line refuses
/// before) prints "That exercise doesn't exist..." on standard error.
GeneratedExercises generateRequestedExercises(const CommandLine& commandLine, const DrawSource& draw);

/// What "--print" shows: the text and a line break, or "No questions to
/// show..." on standard error when the text is empty.
void printGeneratedExercises(const std::string& text);

}  // namespace qm
