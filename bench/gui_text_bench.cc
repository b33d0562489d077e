// Frames per second of the written-answer text area holding 4 KB of text, and
// of a label drawing 1 KB of text, in a 1280x720 window with the software
// renderer. Glyphs come from the font's cache: the "rasterised" counter is
// the number of glyphs rendered during the timed frames and should stay 0.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "config/color_themes.h"
#include "gui/font_holder.h"
#include "gui/gui_window.h"
#include "gui/mouse_state.h"
#include "gui/text_area.h"
#include "gui/text_layout.h"

namespace {

// Appends whole lines while another whole line still fits below `bytes`, then pads with 'x' so
// that the result is exactly `bytes` long.
std::string sampleText(size_t bytes) {
  const std::string line =
      "O processo filho herda os descritores abertos do pai; fork() devolve 0 ao filho e o PID ao pai.\n";
  std::string text;
  while (text.size() + line.size() < bytes) text += line;
  text.append(bytes - text.size(), 'x');
  return text;
}

class Window {
 public:
  // The variables must be set before SDL_Init to take effect. The context then points at this
  // object's `state` and `loop` members, which are constructed before this body runs.
  Window() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    SDL_Init(SDL_INIT_VIDEO);
    context.window = SDL_CreateWindow("bench", 0, 0, 1280, 720, 0);
    context.renderer = SDL_CreateRenderer(context.window, -1, SDL_RENDERER_SOFTWARE);
    context.updateSize();
    context.state = &state;
    context.loop = &loop;
  }
  // The renderer goes before the window it draws into.
  ~Window() {
    SDL_DestroyRenderer(context.renderer);
    SDL_DestroyWindow(context.window);
    SDL_Quit();
  }
  qm::WindowState state;
  qm::WindowLoop loop;
  qm::GuiWindow context;
};

void BM_TextAreaFrame(benchmark::State& state) {
  Window window;
  const SDL_Rect box{20, 60, 1240, 640};
  qm::TextAreaZoom zoom{16, 10, 21};
  qm::FontHolder label(window.context.renderer, box, {"SourceCodePro-Regular.ttf", zoom.fontSize},
                       {0xffffffff, 0, 0x40000000}, 0);
  qm::TextArea area(&window.context);
  std::string text = sampleText(4096);
  const qm::Rgba frame{200, 200, 200, 255}, grid{60, 60, 90, 255}, highlight{175, 175, 255, 255};
  const auto draw = [&] {
    SDL_RenderClear(window.context.renderer);
    // The mouse state is refreshed each frame, as the window loop would do, before the text area
    // draws.
    window.loop.mouse.update();
    area.draw(label, text, box, zoom, qm::TextAreaLook{true, frame, grid, highlight});
    SDL_RenderPresent(window.context.renderer);
  };
  draw();  // fills the glyph cache
  // Counted after the warm-up frame, so that `rasterised` reports only glyphs rendered during the
  // timed frames.
  const int before = label.font->renderedGlyphCount();
  for (auto _ : state) draw();
  // The iteration count reported as a rate gives frames per second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rasterised"] = label.font->renderedGlyphCount() - before;
}

void BM_LabelFrame(benchmark::State& state) {
  Window window;
  qm::FontHolder label(window.context.renderer, {20, 20, 1240, 680}, {"Play-Regular.ttf", 20},
                       {0xffffffff, 0, 0x40000000}, 0);
  const std::string text = sampleText(1024);
  const auto draw = [&] {
    SDL_RenderClear(window.context.renderer);
    label.draw(text);
    SDL_RenderPresent(window.context.renderer);
  };
  // The warm-up frame fills the font's glyph cache before the timed frames.
  draw();
  const int before = label.font->renderedGlyphCount();
  for (auto _ : state) draw();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rasterised"] = label.font->renderedGlyphCount() - before;
}

BENCHMARK(BM_TextAreaFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelFrame)->Unit(benchmark::kMillisecond);

}  // namespace
