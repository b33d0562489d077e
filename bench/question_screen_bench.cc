// An idle choice screen at 1024x768 for 10 s of wall time: frames per second
// and the CPU it takes (percent of one core, user + system time of the
// process). Each frame ends with a 1 ms pause; the "no pause" runs skip it to
// show what the pause saves. The accelerated runs take the renderer the
// program asks for (on the offscreen driver: OpenGL ES over the machine's
// software rasteriser); the software runs take SDL's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/gui_tables.h"
#include "app/startup.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/gui_exam_state.h"
#include "gui/gui_clock.h"
#include "gui/gui_window.h"
#include "gui/scanline_overlay.h"

namespace {

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

qm::GuiQuestion sampleQuestion() {
  qm::GuiQuestion question;
  question.text =
      "Which system call creates a new process whose memory is a copy of the caller's, and returns twice? ";
  for (const char* option : {"fork()", "exec()", "wait()", "clone() with CLONE_VM", "spawn()"}) {
    question.options.push_back(option);
    question.rightFlags.push_back(question.options.size() == 1);
    question.optionLines.push_back(0);
    question.optionWidths.push_back(0);
  }
  return question;
}

void BM_IdleChoiceScreen(benchmark::State& state) {
  const bool accelerated = state.range(0) != 0;
  const bool pause = state.range(1) != 0;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!accelerated) {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }
  SDL_Init(SDL_INIT_VIDEO);
  qm::GuiWindow window;
  window.window = SDL_CreateWindow("Quizmill GUI", 0, 0, 1024, 768, 0);
  window.renderer = SDL_CreateRenderer(
      window.window, -1, accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
  if (window.renderer == nullptr) {
    state.SkipWithError(SDL_GetError());
    SDL_DestroyWindow(window.window);
    SDL_Quit();
    return;
  }
  SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
  window.updateSize();
  window.scanlinesOn = true;

  for (auto _ : state) {
    qm::resetGuiExamStateForTests();
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    qm::setGuiClockForTests([] { return SDL_GetTicks(); },
                            [&](uint32_t ms) {
                              ++frames;
                              if (pause) SDL_Delay(ms);
                              if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(10))
                                qm::shortcutStates()[3] = true;  // quit
                            });
    {
      qm::ChoiceScreen screen(window, sampleQuestion());
      std::string log;
      screen.run(log);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = processCpuSeconds() - cpuStart;
    state.counters["fps"] = static_cast<double>(frames) / wall;
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["frames"] = static_cast<double>(frames);
    qm::setGuiClockForTests(nullptr, nullptr);
  }
  qm::resetGuiExamStateForTests();
  qm::releaseOverlayTextures();
  SDL_DestroyRenderer(window.renderer);
  SDL_DestroyWindow(window.window);
  SDL_Quit();
}
BENCHMARK(BM_IdleChoiceScreen)
    ->ArgNames({"accelerated", "pause"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  qm::runStartupInitialisers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
