#include "exercises/programming/exercise_questions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "exercises/programming/exercise_tables.h"
#include "util/run_random.h"
#include "util/text.h"

namespace qm {

namespace {

constexpr int kDefaultQuestionCount = 10;
constexpr int kMaxQuestionCount = 200;

void print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

int generatedQuestionCount(const ArgumentMap& args) {
  auto q = args.find("-q");
  if (q == args.end()) return kDefaultQuestionCount;
  const std::optional<int32_t> count = parseLeadingInteger(q->second);
  return count && *count >= 1 && *count <= kMaxQuestionCount ? *count : kDefaultQuestionCount;
}

int chosenLanguageId(const ArgumentMap& args) {
  const auto& languages = programmingLanguages();
  auto language = languages.find(optionValue(args, "--progLang"));
  return language == languages.end() ? kLanguageCpp : language->second;
}

std::string writtenAnswerFor(int languageId, const std::string& output) {
  if (languageId != kLanguageJava && languageId != kLanguageCSharp) return output;
  std::string answer;
  size_t start = 0;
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
  if (record.codeTemplate.empty()) return {};
  const ExerciseOutputFunction& output = programmingScriptsOutputFunctions().at(exerciseId);
  std::string text;
  for (int question = 0; question < count; ++question) {
    ProgrammingExerciseData data;
    record.fillExerciseData(&data, draw);
    const std::string answer = writtenAnswerFor(languageId, output(&data));
    text += "[Q]" + data.text + "[W]" + answer + "\n\n";
  }
  return text;
}

GeneratedExercises generateRequestedExercises(const ArgumentMap& args) {
  const int count = generatedQuestionCount(args);
  const int languageId = chosenLanguageId(args);
  GeneratedExercises generated;
  for (const auto& [key, exerciseId] : args) {
    if (key != "--run" && key != "--print") continue;
    generated.text.clear();
    generated.exerciseId.clear();
    if (!programmingExercises().contains(exerciseId)) {
      print("That exercise doesn't exist...\n");
    } else if (!findProgrammingExercise(exerciseId, languageId).codeTemplate.empty()) {
      generated.text = generateExerciseQuestions(exerciseId, languageId, count, runRandomDraw);
      if (!generated.text.empty()) generated.exerciseId = exerciseId;
    }
    if (key == "--print") {
      generated.printRequested = true;
      break;
    }
  }
  return generated;
}

void printGeneratedExercises(const std::string& text) {
  print(text.empty() ? std::string_view("No questions to show...") : std::string_view(text));
  print("\n");
}

}  // namespace qm
