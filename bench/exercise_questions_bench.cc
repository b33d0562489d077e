// Generating the largest "--print"/"--run" request (200 questions) of each
// programming exercise, drawing from the C library generator.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "exercises/programming/exercise_questions.h"
#include "exercises/programming/exercise_tables.h"

namespace {

const char* const kExercises[] = {"for-loops-simple", "for-loops-odds", "precedence-simple", "precedence-medium",
                                  "decimals-simple"};

void BM_GenerateTwoHundredQuestions(benchmark::State& state) {
  const char* exercise = kExercises[state.range(0)];
  state.SetLabel(exercise);
  std::srand(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        qm::generateExerciseQuestions(exercise, qm::kLanguageJava, 200, [] { return std::rand(); }));
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_GenerateTwoHundredQuestions)->DenseRange(0, 4);

}  // namespace
