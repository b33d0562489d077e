// Throughput of the text helpers on question-file-sized texts with CRLF line
// ends and accented letters, at 10 MB and 20 MB: the time per byte should not
// grow with the size.
#include <benchmark/benchmark.h>

#include <string>

#include "util/accents.h"
#include "util/text.h"

namespace {

std::string makeText(size_t bytes) {
  const std::string line = "[Q]Qual é a função do comando ls?  Ação,  coração,  ẽ \r\n[W]ls[||]ls -l\r\n";
  std::string text;
  text.reserve(bytes + line.size());
  while (text.size() < bytes) text += line;
  return text;
}

void BM_StripAccents(benchmark::State& state) {
  const std::string source = makeText(static_cast<size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    std::string text = source;
    qm::stripAccents(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_NormaliseLineEnds(benchmark::State& state) {
  const std::string source = makeText(static_cast<size_t>(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(qm::normaliseLineEnds(source, "\n"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_ReplaceAllCollapsingBlanks(benchmark::State& state) {
  const std::string source = makeText(static_cast<size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    std::string text = source;
    qm::replaceAll(text, "  ", " ");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

BENCHMARK(BM_StripAccents)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormaliseLineEnds)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllCollapsingBlanks)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
