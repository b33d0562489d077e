// Loading a large plain question file: accent folding plus parsing (tag scan,
// points, banner) of generated texts of 10 MB and 20 MB, about 200 bytes per
// question, with CRLF line ends, accented letters and written answers with
// alternatives. The time per byte should not grow with the size.
//
// The records of 100,000 questions take about 70 MB of heap. "Warm" runs reuse
// the heap of the previous run, as a long-lived process would; "Cold" runs give
// it back to the system first, so every run pays the first touch of its pages,
// as the program does when it loads its one file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>

#include "config/settings.h"
#include "questions/config_section.h"
#include "questions/question_file.h"
#include "questions/question_list.h"
#include "questions/question_parser.h"
#include "util/accents.h"

namespace {

std::string makeQuestionFile(size_t bytes) {
  std::string text = "[S]Redes e Sistemas Operativos\r\n[A]Professora Ana Conceição\r\n";
  text.reserve(bytes + 512);
  for (int i = 1; text.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    if (i % 2) {
      text += "[Q]Questão " + n + ": qual é a opção correcta para a configuração da interface?\r\n"
              "[1]ip address 10.0.0." + n + " 255.255.255.0\r\n"
              "[0]Nenhuma das opções\r\n[0]Não sei\r\n[P]0.5\r\n";
    } else {
      text += "[Q]Questão " + n + ": escreve os comandos que mostram os ficheiros [e as permissões]\r\n"
              "[W]ls -l[||]ls -la[||] dir -l \r\nstat ficheiro.txt[||]stat ./ficheiro.txt\r\n"
              "[I]Informação: ação e coração.\r\n";
    }
  }
  return text;
}

void foldAndParse(benchmark::State& state, bool cold) {
  std::string problem;
  const qm::ExamInUse keys = qm::installedExam(problem);
  const std::string source = makeQuestionFile(static_cast<size_t>(state.range(0)) << 20);
  int32_t questions = 0;
  qm::LoadedExam exam;
  for (auto _ : state) {
    state.PauseTiming();
    exam = {};
    qm::initGlobalState();
    qm::RunSettings run;
    run.guiMode = true;
    run.stopAt = INT32_MAX;  // read the whole file
    std::string text;
    text.reserve(source.size() + 3);  // the session appends "[E]" in place
    text = source;
    if (cold) malloc_trim(0);
    state.ResumeTiming();

    qm::stripAccents(text);
    text += "[E]";
    qm::ParseOptions record;
    const qm::CommandLine args;
    // The banks demand no web login.
    exam = qm::parseQuestionFile(record, args, run, keys, text, "Loading...\n",
                                 [](const std::string&, const std::string&) { return false; });
    questions = exam.questionCount;
    benchmark::DoNotOptimize(exam.intro.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  state.counters["questions"] = questions;
}

void BM_FoldAndParseWarm(benchmark::State& state) { foldAndParse(state, false); }
void BM_FoldAndParseCold(benchmark::State& state) { foldAndParse(state, true); }

// Texts that stress single paths of the scanner: one bracket never closed,
// brackets only, unknown words only, line breaks dropped inside an option, and
// one written answer of many short lines.
std::string makeOddText(int64_t kind, size_t bytes) {
  std::string unit;
  switch (kind) {
    case 0: unit = "[Q]a [ open"; break;
    case 1: unit = "[]"; break;
    case 2: unit = "[x]"; break;
    case 3: unit = "\r\n"; break;
    default: unit = "a[||]b\n"; break;
  }
  std::string text = kind == 3 ? "[Q]q[1]" : kind == 4 ? "[Q]q[W]" : "";
  text.reserve(bytes + 16);
  while (text.size() < bytes) text += unit;
  return text + "[E]";
}

// Scans `text` once an iteration, from the settings a run starts with.
void readQuestionsEachIteration(benchmark::State& state, const std::string& text) {
  qm::ParsedQuestions parsed;
  for (auto _ : state) {
    state.PauseTiming();
    parsed = {};
    qm::initGlobalState();
    qm::RunSettings run;
    run.stopAt = INT32_MAX;
    state.ResumeTiming();
    parsed = qm::readQuestions(text, qm::withRunSettings({}, run));
    benchmark::DoNotOptimize(parsed.trace.data());
  }
}

void BM_ParseOddTexts(benchmark::State& state) {
  const std::string text = makeOddText(state.range(0), static_cast<size_t>(state.range(1)) << 20);
  readQuestionsEachIteration(state, text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// One question with many "[W]b" lines, each its own tag: the time per tag
// should not grow with their number.
void BM_ParseManyWrittenTags(benchmark::State& state) {
  std::string text = "[Q]q\n";
  for (int64_t i = 0; i < state.range(0); ++i) text += "[W]b\n";
  text += "[E]";
  readQuestionsEachIteration(state, text);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ParseManyWrittenTags)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOddTexts)->ArgsProduct({{0, 1, 2, 3, 4}, {10, 20}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldAndParseWarm)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoldAndParseCold)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
