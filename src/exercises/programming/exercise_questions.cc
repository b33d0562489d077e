/*
 * Turns command-line options into question-file text. generateRequestedExercises picks the
 * exercise from --print or else --run, the language from --progLang and the count from -q.
 * generateExerciseQuestions then fills each question from the draw source, runs the exercise's
 * output function on it, and appends the program text and its written answer.
 * exerciseRequestProblem checks the same options beforehand and words the usage error, and
 * printGeneratedExercises writes the result to standard output.
 */
#include "exercises/programming/exercise_questions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "exercises/programming/exercise_tables.h"
#include "util/control_characters.h"
#include "util/nearest_name.h"
#include "util/text.h"

namespace qm {

namespace {

constexpr int kDefaultQuestionCount = 10;
// Counts above this fall back to the default rather than being clamped.
constexpr int kMaxQuestionCount = 200;

// Writes exactly the bytes of the view, with no formatting and no need for a terminator.
void print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

int generatedQuestionCount(const CommandLine& commandLine) {
  if (!commandLine.has("-q")) return kDefaultQuestionCount;
  const std::optional<int32_t> count = parseLeadingInteger(commandLine.value("-q"));
  // Without a leading number parseLeadingInteger gives no value, and a number outside 1 to 200,
  // such as 0, 201 or -3, also gives the default 10.
  return count && *count >= 1 && *count <= kMaxQuestionCount ? *count : kDefaultQuestionCount;
}

int chosenLanguageId(const CommandLine& commandLine) {
  return findProgrammingLanguage(commandLine.value("--progLang")).value_or(kLanguageCpp);
}

std::string exerciseRequestProblem(const CommandLine& commandLine) {
  // The language is checked first, so with a bad language and a bad exercise only the language is
  // reported.
  if (commandLine.has("--progLang") && !findProgrammingLanguage(commandLine.value("--progLang")))
    return "unknown language " + escapeControlCharacters(commandLine.value("--progLang")) +
           " for --progLang; the languages are: " + std::string(kProgrammingLanguageNames);
  // The names listed and matched against come from the output-function table, while existence is
  // checked against programmingExercises.
  std::vector<std::string> ids;
  for (const auto& entry : programmingScriptsOutputFunctions()) ids.push_back(entry.first);
  // --print is checked before --run, and the first unknown name found gives the message.
  for (const char* option : {"--print", "--run"}) {
    if (!commandLine.has(option)) continue;
    const std::string& id = commandLine.value(option);
    if (programmingExercises().contains(id)) continue;
    std::string line = "unknown exercise " + escapeControlCharacters(id) + " for " + option + "; ";
    const std::string meant = nearestName(id, ids);
    // An empty nearestName result means no close name, as for while-loops, while a slip such as
    // for-loops-od gets the suggestion.
    line += meant.empty() ? "the exercises are: " : "did you mean " + meant + "? The exercises are: ";
    for (size_t i = 0; i < ids.size(); ++i) line += (i == 0 ? "" : ", ") + ids[i];
    return line;
  }
  return {};
}

std::string writtenAnswerFor(int languageId, const std::string& output) {
  if (languageId != kLanguageJava && languageId != kLanguageCSharp) return output;
  std::string answer;
  size_t start = 0;
  // Splits on line breaks and keeps each one. For "1.5\n2", the first line gives 1.5[||]1,5 plus
  // its break. The last line has end equal to size, so substr(end, 1) adds nothing.
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    answer += line;
    if (line.find('.') != std::string::npos) answer += "[||]" + replaceCharWithString(line, '.', ",");
    answer += output.substr(end, 1);
    start = end + 1;
  }
  return answer;
}

std::string generateExerciseQuestions(const std::string& exerciseId, int languageId, int count,
                                      const DrawSource& draw) {
  const ProgrammingExercise& record = findProgrammingExercise(exerciseId, languageId);
  // An empty code template means the exercise has no version in this language, and then no draws
  // are made.
  if (record.codeTemplate.empty()) return {};
  const ExerciseOutputFunction& output = programmingScriptsOutputFunctions().at(exerciseId);
  std::string text;
  for (int question = 0; question < count; ++question) {
    ProgrammingExerciseData data;
    // Each question gets fresh data, while the same draw source advances across questions.
    record.fillExerciseData(&data, draw);
    // The output call also writes its placeholders into data.text, so the text is read only after
    // it.
    const std::string answer = writtenAnswerFor(languageId, output(&data));
    text += "[Q]" + data.text + "[W]" + answer + "\n\n";
  }
  return text;
}

GeneratedExercises generateRequestedExercises(const CommandLine& commandLine, const DrawSource& draw) {
  GeneratedExercises generated;
  generated.printRequested = commandLine.has("--print");
  // --print wins when both are given, and the other option is then ignored even if it names an
  // unknown exercise.
  const char* option = generated.printRequested ? "--print" : "--run";
  if (!commandLine.has(option)) return generated;
  const std::string& exerciseId = commandLine.value(option);
  const int languageId = chosenLanguageId(commandLine);
  if (!programmingExercises().contains(exerciseId)) {
    std::fputs("That exercise doesn't exist...\n", stderr);
  } else if (!findProgrammingExercise(exerciseId, languageId).codeTemplate.empty()) {
    generated.text = generateExerciseQuestions(exerciseId, languageId, generatedQuestionCount(commandLine), draw);
    // exerciseId stays empty when no text was produced.
    if (!generated.text.empty()) generated.exerciseId = exerciseId;
  }
  return generated;
}

void printGeneratedExercises(const std::string& text) {
  if (text.empty()) {
    std::fputs("No questions to show...\n", stderr);
    return;
  }
  print(text);
  // Adds one line break after the text's own trailing blank line.
  print("\n");
}

}  // namespace qm
