// Throughput of the text helpers on question-file-sized texts with CRLF line
// ends, accented letters and runs of blanks, at 10, 20 and 40 MB: the time per
// byte should not grow with the size.
//
// Only the helper is timed: each run first copies the text into a buffer kept
// for all runs. The heap keeps what is freed (no fresh mapping for large
// blocks, no handing back), so that every size is measured alike: left to
// itself glibc maps blocks above an adaptive threshold (32 MB at most) afresh
// and hands freed memory back depending on the sizes freed before, so some
// sizes paid a page fault for every 4 KB on every run and others none.
// "Warm" runs then reuse the pages of the run before, as a long-lived process
// does; "Cold" runs hand the free pages back first, so a helper that writes
// into new memory pays the first touch of every page, as the program does
// when it loads its one file. The counter page_faults_per_MB shows which.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <climits>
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

void keepFreedMemory() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

long minorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

template <typename Helper>
void measure(benchmark::State& state, bool cold, Helper helper) {
  keepFreedMemory();
  const std::string source = makeText(static_cast<size_t>(state.range(0)) << 20);
  std::string text;
  text.reserve(source.size());
  long faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    text.assign(source);
    if (cold) malloc_trim(0);
    const long before = minorPageFaults();
    state.ResumeTiming();

    helper(text);

    state.PauseTiming();
    faults += minorPageFaults() - before;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  state.counters["page_faults_per_MB"] = benchmark::Counter(
      static_cast<double>(faults) / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0)));
}

void stripAccents(std::string& text) {
  qm::stripAccents(text);
  benchmark::DoNotOptimize(text.data());
}

void normaliseLineEnds(std::string& text) { benchmark::DoNotOptimize(qm::normaliseLineEnds(text, "\n")); }

void collapseBlanks(std::string& text) {
  qm::replaceAll(text, "  ", " ");
  benchmark::DoNotOptimize(text.data());
}

void BM_StripAccentsWarm(benchmark::State& state) { measure(state, false, stripAccents); }
void BM_StripAccentsCold(benchmark::State& state) { measure(state, true, stripAccents); }
void BM_NormaliseLineEndsWarm(benchmark::State& state) { measure(state, false, normaliseLineEnds); }
void BM_NormaliseLineEndsCold(benchmark::State& state) { measure(state, true, normaliseLineEnds); }
void BM_ReplaceAllCollapsingBlanksWarm(benchmark::State& state) { measure(state, false, collapseBlanks); }
void BM_ReplaceAllCollapsingBlanksCold(benchmark::State& state) { measure(state, true, collapseBlanks); }

void textSizes(benchmark::internal::Benchmark* b) { b->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond); }

BENCHMARK(BM_StripAccentsWarm)->Apply(textSizes);
BENCHMARK(BM_StripAccentsCold)->Apply(textSizes);
BENCHMARK(BM_NormaliseLineEndsWarm)->Apply(textSizes);
BENCHMARK(BM_NormaliseLineEndsCold)->Apply(textSizes);
BENCHMARK(BM_ReplaceAllCollapsingBlanksWarm)->Apply(textSizes);
BENCHMARK(BM_ReplaceAllCollapsingBlanksCold)->Apply(textSizes);

}  // namespace
