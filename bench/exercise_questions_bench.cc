// Generating the largest "--print"/"--run" request (200 questions) of each
// programming exercise, drawing from a run's random source with a fixed seed.
#include <benchmark/benchmark.h>


#include "exercises/programming/exercise_questions.h"
#include "exercises/programming/exercise_tables.h"
#include "util/run_random.h"

namespace {

const char* const kExercises[] = {"for-loops-simple", "for-loops-odds", "precedence-simple", "precedence-medium",
                                  "decimals-simple"};

void BM_GenerateTwoHundredQuestions(benchmark::State& state) {
  const char* exercise = kExercises[state.range(0)];
  state.SetLabel(exercise);
  qm::RunRandom random(1);
  const qm::DrawSource draw = random.source();
  for (auto _ : state)
    benchmark::DoNotOptimize(qm::generateExerciseQuestions(exercise, qm::kLanguageJava, 200, draw));
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_GenerateTwoHundredQuestions)->DenseRange(0, 4);

}  // namespace
