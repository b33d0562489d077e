// The Linux exercises at their largest: permission questions that list all
// 512 values (the option loop's bound), the permission command at its cap
// (10,000 questions of 9 options), and the folder commands at their caps
// (637 move questions; 90 moves and renames, with the check for a move left
// before each draw). Each draws from a run's random source with a fixed seed.
#include <benchmark/benchmark.h>

#include <string>

#include "commands/exercise_commands.h"
#include "commands/folder_challenge.h"
#include "commands/moving_folders.h"
#include "exercises/linux/file_permissions.h"
#include "util/run_random.h"

namespace {

void BM_PermissionQuestions(benchmark::State& state) {
  qm::RunRandom random(1);
  const qm::DrawSource draw = random.source();
  const int options = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(qm::createFilePermissions(30, options, true, true, draw));
}
BENCHMARK(BM_PermissionQuestions)->Arg(4)->Arg(9)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_PermissionQuestionsAtTheCap(benchmark::State& state) {
  qm::RunRandom random(1);
  const qm::DrawSource draw = random.source();
  for (auto _ : state)
    benchmark::DoNotOptimize(qm::createFilePermissions(qm::kMaxPermissionQuestions, 9, true, false, draw));
}
BENCHMARK(BM_PermissionQuestionsAtTheCap)->Unit(benchmark::kMillisecond);

void BM_MovingFolders(benchmark::State& state) {
  qm::RunRandom random(1);
  const qm::DrawSource draw = random.source();
  for (auto _ : state) benchmark::DoNotOptimize(qm::movingFoldersOutput(637, draw));
}
BENCHMARK(BM_MovingFolders)->Unit(benchmark::kMicrosecond);

void BM_FolderChallenge(benchmark::State& state) {
  qm::RunRandom random(1);
  const qm::DrawSource draw = random.source();
  for (auto _ : state) benchmark::DoNotOptimize(qm::folderChallengeOutput(90, draw));
}
BENCHMARK(BM_FolderChallenge)->Unit(benchmark::kMicrosecond);

}  // namespace
