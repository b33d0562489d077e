// Question screens at 1024x768 for 10 s of wall time each: frames per second
// and the CPU the whole process takes (percent of one core, user + system
// time), with the frame pacing and the vsync request of the program.
//
// - BM_ChoiceScreen, idle: nobody touches it (input:0); or a mouse motion
//   arrives every 1/60 s, the pointer sweeping up and down over the options
//   3 pixels a motion (input:1), so that a frame is taken every 1/60 s and
//   the hover highlight moves from option to option; or Left Ctrl is held
//   (input:2), as for every shortcut and for drawing.
// - BM_WrittenAnswerScreen, idle: its caret pulses, so it draws every frame
//   (input:0); Left Ctrl is held (input:2); the student types a character
//   every 100 ms, 10 keys a second (input:3); the box holds an answer of
//   5,400 characters (input:4).
// - BM_BlankWindow, the anchor: a window cleared and presented 60 times a
//   second, which is what any screen that draws every frame costs at least.
// - BM_WrittenAnswerLikeFrame: a frame like the written-answer screen's put
//   together from the toolkit's pieces (question and status labels, a text box
//   holding a five-line answer with its grid and pulsing caret, a button, the
//   scanlines), drawn directly every frame (cached:0) or through a static
//   layer, whose still part is drawn once and whose caret is drawn over its
//   own cell (cached:1).
//
// Each on the offscreen video driver and in a real X11 window (run the
// benchmark under `xvfb-run -a` or on a desktop; without a display those runs
// are skipped), with OpenGL (SDL_RENDER_DRIVER=opengl; without a GPU over
// Mesa's software rasteriser, where the program itself takes the software
// renderer when nothing is set) and with SDL's software renderer. The
// software renderer presents either through the window system
// (framebuffer_acceleration:0, SDL_FRAMEBUFFER_ACCELERATION=0) or, as SDL
// does by default, through an OpenGL texture (framebuffer_acceleration:1).
// The label names the renderer SDL chose; the counter presented counts the
// frames drawn and presented (a question screen skips a frame that would
// show what the window already shows).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/gui_tables.h"
#include "gui/exam/answer_screen.h"
#include "gui/exam/choice_screen.h"
#include "gui/exam/question_frame.h"
#include "gui/font_holder.h"
#include "gui/frame_pacing.h"
#include "gui/gui_window.h"
#include "gui/input_state.h"
#include "gui/mouse_state.h"
#include "gui/render_clip.h"
#include "gui/scanline_overlay.h"
#include "gui/static_layer.h"
#include "gui/text_area.h"
#include "gui/text_layout.h"

namespace {

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

qm::ExamTurn sampleTurn(bool written) {
  qm::ExamTurn turn;
  turn.question = std::make_shared<qm::Obj_Block>();
  turn.question->text =
      "Which system call creates a new process whose memory is a copy of the caller's, and returns twice?";
  if (written) {
    turn.kind = qm::QuestionKind::kWritten;
    return turn;
  }
  for (const char* option : {"fork()", "exec()", "wait()", "clone() with CLONE_VM", "spawn()"}) {
    turn.options.texts.push_back(option);
    turn.options.right.push_back(turn.options.texts.size() == 1);
  }
  return turn;
}

// What the student does while a screen is measured.
enum Input { kIdle = 0, kMouse = 1, kCtrlHeld = 2, kTyping = 3 };

// Opens the window as the program does, runs `screen` on it for 10 s (quit
// by the quit shortcut) and reports what that took.
void runScreenFor10s(benchmark::State& state, bool x11, bool openGl, bool framebufferAcceleration, Input input,
                     const std::function<void(qm::GuiWindow&)>& screen) {
  if (x11 && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X display (run under xvfb-run -a)");
    return;
  }
  setenv("SDL_VIDEODRIVER", x11 ? "x11" : "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", openGl ? "opengl" : "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", framebufferAcceleration ? "1" : "0", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  qm::WindowState windowState;
  qm::GuiWindow window;
  window.state = &windowState;
  window.window = SDL_CreateWindow("Quizmill GUI", 100, 100, 1024, 768, SDL_WINDOW_RESIZABLE);
  // As the program makes it (the environment above decides how a software
  // renderer presents).
  window.renderer = window.window == nullptr ? nullptr : qm::createWindowRenderer(window.window);
  if (window.renderer == nullptr) {
    state.SkipWithError(SDL_GetError());
    if (window.window != nullptr) SDL_DestroyWindow(window.window);
    SDL_Quit();
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window.renderer, &info);
  state.SetLabel(info.name);
  SDL_SetRenderDrawBlendMode(window.renderer, SDL_BLENDMODE_BLEND);
  window.updateSize();
  window.scanlinesOn = true;

  // The keys held, as the program reads them.
  static std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
  keys.fill(0);
  if (input == kCtrlHeld) keys[SDL_SCANCODE_LCTRL] = 1;
  const char* typing = "ls -l /tmp ; cd /var/log && tail -n 20 syslog ; grep -r error . | wc -l ; chmod 640 x ; ";

  for (auto _ : state) {
    windowState = qm::WindowState{};
    int motions = 0;
    uint32_t nextKey = SDL_GetTicks() + 100;
    size_t typed = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    // The program's own clock and delay, and the keys held.
    qm::WindowEnvironment environment;
    environment.keyboard = [] { return keys.data(); };
    environment.sleep = [&](uint32_t ms) {
      SDL_Delay(ms);
      if (input == kTyping && SDL_GetTicks() >= nextKey) {
        nextKey += 100;
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.text[0] = typing[typed++ % std::strlen(typing)];
        SDL_PushEvent(&text);
      }
      if (input == kMouse) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        // Over the options' cells, up and down.
        const int phase = motions++ % 120;
        motion.motion.x = 60;
        motion.motion.y = 60 + 3 * (phase < 60 ? phase : 120 - phase);
        SDL_PushEvent(&motion);
      }
      if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(10))
        windowState.shortcutStates[3] = true;  // quit
    };
    environment.eventWait = environment.sleep;
    // A fresh loop for each run, as a new window has.
    qm::WindowLoop loop(environment);
    loop.input.keyboardState = keys.data();
    window.loop = &loop;
    screen(window);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = processCpuSeconds() - cpuStart;
    const auto frames = static_cast<double>(loop.pacing.framesEnded);
    state.counters["fps"] = frames / wall;
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
    state.counters["frames"] = frames;
    state.counters["presented"] = static_cast<double>(loop.framesPresented);
    window.loop = nullptr;
  }
  qm::releaseOverlayTextures();
  SDL_DestroyRenderer(window.renderer);
  SDL_DestroyWindow(window.window);
  SDL_Quit();
}

// The renderer cases: OpenGL; software through the window system; software
// through an OpenGL texture (SDL's default for a software window).
constexpr int kOpenGl = 0;
constexpr int kSoftware = 1;
constexpr int kSoftwareThroughGl = 2;

bool isOpenGl(const benchmark::State& state) { return state.range(1) == kOpenGl; }
bool framebufferAccelerated(const benchmark::State& state) { return state.range(1) != kSoftware; }

void BM_ChoiceScreen(benchmark::State& state) {
  runScreenFor10s(state, state.range(0) != 0, isOpenGl(state), framebufferAccelerated(state),
                  static_cast<Input>(state.range(2)), [](qm::GuiWindow& window) {
                    qm::ChoiceScreen screen(window, sampleTurn(false));
                    std::string log;
                    screen.run(log);
                  });
}
BENCHMARK(BM_ChoiceScreen)
    ->ArgNames({"x11", "renderer", "input"})
    ->ArgsProduct({{0, 1}, {kSoftware, kSoftwareThroughGl, kOpenGl}, {kIdle, kMouse, kCtrlHeld}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// A long answer: 5,400 characters of words.
std::string longAnswer() {
  std::string answer;
  while (answer.size() < 5400) answer += "ls -l /tmp ";
  return answer;
}

void BM_WrittenAnswerScreen(benchmark::State& state) {
  const int input = static_cast<int>(state.range(2));
  constexpr int kLongAnswer = 4;
  runScreenFor10s(state, state.range(0) != 0, isOpenGl(state), framebufferAccelerated(state),
                  input == kLongAnswer ? kIdle : static_cast<Input>(input), [&](qm::GuiWindow& window) {
                    qm::AnswerScreen screen(window, sampleTurn(true));
                    if (input == kLongAnswer) screen.answerText = longAnswer();
                    std::string log;
                    screen.run(log);
                    state.counters["layer_rebuilds"] = static_cast<double>(screen.frameLayer().rebuilds());
                    state.counters["answer_bytes"] = static_cast<double>(screen.editText.size());
                  });
}
BENCHMARK(BM_WrittenAnswerScreen)
    ->ArgNames({"x11", "renderer", "input"})
    ->ArgsProduct({{0, 1}, {kSoftware, kSoftwareThroughGl, kOpenGl}, {kIdle, kTyping, kCtrlHeld, 4}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_BlankWindow(benchmark::State& state) {
  runScreenFor10s(state, state.range(0) != 0, isOpenGl(state), framebufferAccelerated(state), kIdle,
                  [](qm::GuiWindow& window) {
                    while (!window.state->shortcutStates[3]) {
                      SDL_PumpEvents();
                      SDL_SetRenderDrawColor(window.renderer, 24, 25, 26, 255);
                      SDL_RenderClear(window.renderer);
                      SDL_RenderPresent(window.renderer);
                      qm::paceFrame(*window.loop);
                    }
                  });
}
BENCHMARK(BM_BlankWindow)
    ->ArgNames({"x11", "renderer"})
    ->ArgsProduct({{0, 1}, {kSoftware, kSoftwareThroughGl, kOpenGl}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_WrittenAnswerLikeFrame(benchmark::State& state) {
  const bool cached = state.range(2) != 0;
  runScreenFor10s(state, state.range(0) != 0, isOpenGl(state), framebufferAccelerated(state), kIdle,
                  [&](qm::GuiWindow& window) {
    SDL_Renderer* renderer = window.renderer;
    const SDL_Rect box{10, 62, 1004, 696};
    qm::FontHolder question(renderer, {10, 10, 1004, 21}, {"SourceCodePro-Regular.ttf", 16},
                            {0xc0ffffff, 0, 0x801a1918}, 0);
    qm::FontHolder status(renderer, {10, 31, 1004, 21}, {"SourceCodePro-Regular.ttf", 16}, {0xc0ffffff, 0, 0x801a1918},
                          0);
    qm::FontHolder button(renderer, {864, 10, 150, 40}, {"SourceCodePro-Regular.ttf", 32}, {0xffec9f7f, 0, 0xd0bb331b},
                          1);
    qm::FontHolder boxFont(renderer, box, {"SourceCodePro-Regular.ttf", 27}, {0xc0ffffff, 0, 0}, 0);
    qm::TextArea area(&window);
    std::string text =
        "ls -l /tmp\ncd /var/log && tail -n 20 syslog\ngrep -r \"error\" . | wc -l\nchmod 640 notas.txt\n"
        "find . -name '*.c' -newer Makefile";
    qm::TextAreaZoom zoom{27, 16, 35};
    const qm::Rgba frame{255, 255, 255, 132}, grid{255, 255, 255, 64}, accent{160, 160, 255, 255};
    const std::string questionText = "Which commands do what the five lines of the exercise ask for? ";
    qm::StaticLayer layer;
    qm::LayerKey key;
    std::vector<SDL_Rect> moving;
    const auto draw = [&](bool withMoving) {
      SDL_SetRenderDrawColor(renderer, 24, 25, 26, 255);
      qm::clearFrame(renderer);
      question.draw(questionText);
      status.draw(" ");
      area.paint(boxFont, withMoving);
      button.draw("SUBMIT!");
      qm::getOverlayTexture(renderer, window.width, window.height, 64);
    };
    while (!window.state->shortcutStates[3]) {
      window.updateSize();
      window.loop->mouse.update();
      area.step(boxFont, text, box, zoom, qm::TextAreaLook{true, frame, grid, accent});
      if (cached) {
        key.clear();
        key.add(questionText).add(static_cast<int64_t>(window.width)).add(static_cast<int64_t>(window.height));
        area.addStillKey(key);
        moving.clear();
        area.appendMovingRects(moving);
        layer.drawFrame(renderer, window.width, window.height, key, moving, draw);
      } else {
        draw(true);
      }
      SDL_RenderPresent(renderer);
      qm::paceFrame(*window.loop);
    }
    state.counters["layer_rebuilds"] = static_cast<double>(layer.rebuilds());
  });
}
BENCHMARK(BM_WrittenAnswerLikeFrame)
    ->ArgNames({"x11", "renderer", "cached"})
    ->ArgsProduct({{0, 1}, {kSoftware, kOpenGl}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
