// Checking long written answers: n expected lines (two alternatives each)
// against n typed lines, at 200 to 1,600 lines. "MostlyRight" types every
// line with stray blanks and one in ten wrong; "AllWrong" matches nothing, so
// every typed line is compared with every expected line. "Paste" is a pasted
// answer of 100,000 lines, nine in ten of them empty, against 100 expected
// lines. The time should grow no faster than typed x expected lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "terminal/terminal_texts.h"
#include "session/written_verdict.h"
#include "session/written_verdict_texts.h"

namespace {

qm::WrittenLines expectedLines(int count) {
  qm::WrittenLines lines;
  for (int i = 0; i < count; ++i) {
    const std::string folder = "/srv/data/d" + std::to_string(i);
    lines.push_back({"mkdir -p " + folder, "mkdir " + folder});
  }
  return lines;
}

std::vector<std::string> mostlyRight(int count) {
  std::vector<std::string> typed;
  for (int i = 0; i < count; ++i)
    typed.push_back(i % 10 == 9 ? "rmdir /srv" : "  mkdir   -p /srv/data/d" + std::to_string(i) + " ");
  return typed;
}

std::vector<std::string> allWrong(int count) {
  std::vector<std::string> typed;
  for (int i = 0; i < count; ++i) typed.push_back("touch /srv/data/f" + std::to_string(i));
  return typed;
}

void checkAnswer(benchmark::State& state, const qm::WrittenLines& expected, const std::vector<std::string>& typed) {
  qm::RunSettings exam;
  exam.examMode = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        qm::writtenVerdictTexts(qm::writtenVerdict(expected, typed, 10, exam), qm::kTerminalWrittenLayout));
  }
}

void BM_CheckWrittenAnswerMostlyRight(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  checkAnswer(state, expectedLines(count), mostlyRight(count));
}

void BM_CheckWrittenAnswerAllWrong(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  checkAnswer(state, expectedLines(count), allWrong(count));
}

void BM_CheckWrittenAnswerPaste(benchmark::State& state) {
  std::vector<std::string> typed;
  for (int i = 0; i < 100'000; ++i) typed.push_back(i % 10 == 0 ? "mkdir -p /srv/data/d" + std::to_string(i % 100) : "");
  checkAnswer(state, expectedLines(100), typed);
}

BENCHMARK(BM_CheckWrittenAnswerMostlyRight)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckWrittenAnswerAllWrong)->Arg(200)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckWrittenAnswerPaste)->Unit(benchmark::kMillisecond);

}  // namespace
