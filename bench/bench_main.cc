// The main of every benchmark: the program's start-up tables first, as the
// program itself builds them, then the benchmarks named on the command line.
#include <benchmark/benchmark.h>

#include "app/startup.h"

int main(int argc, char** argv) {
  qm::runStartupInitialisers();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
