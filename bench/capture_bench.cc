// Cost of the screen captures inside the frame that writes them: a PNG still
// and a 256-colour still of a 1280x720 window (milliseconds each, the
// read-back and the file write included), and a 120-frame 640x480 GIF
// animation (frames per second: quantizing, coding and writing; and the
// coding and writing alone).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gui/gif_animation.h"
#include "gui/gif_writer.h"
#include "gui/screen_capture.h"
#include "gui/window_loop.h"

namespace {

// A window on the offscreen driver, in a scratch working folder.
struct Scene {
  // The variables are set before SDL_Init so that SDL picks the offscreen video driver and the
  // software renderer, replacing any values the environment already had. mkdtemp fills in the
  // XXXXXX of `pattern` in place, and the chdir makes every capture file land in that scratch
  // folder; a failed chdir aborts.
  Scene(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    SDL_Init(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bench", 0, 0, width, height, 0);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    char pattern[] = "/tmp/quizmill-bench-XXXXXX";
    folder = mkdtemp(pattern);
    if (chdir(folder.c_str()) != 0) std::abort();
  }
  // Leaves the scratch folder before removing it, so that the process is never left inside a
  // deleted directory.
  ~Scene() {
    if (chdir("/") != 0) std::abort();
    std::filesystem::remove_all(folder);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  // Something like a question screen: a shaded background, text-sized blocks.
  void draw(int width, int height) {
    // One line per row, with green rising from 30 towards 90: for a height of 720, row 360 gets 30
    // + 360 * 60 / 720 = 60.
    for (int y = 0; y < height; ++y) {
      SDL_SetRenderDrawColor(renderer, 20, uint8_t(30 + y * 60 / height), 60, 255);
      SDL_RenderDrawLine(renderer, 0, y, width - 1, y);
    }
    // Seed 1 makes every run draw the same 600 blocks. Each block starts inside the window, is 4
    // to 43 pixels wide and 12 high.
    std::mt19937 random(1);
    for (int i = 0; i < 600; ++i) {
      SDL_SetRenderDrawColor(renderer, uint8_t(random()), uint8_t(random()), uint8_t(random()), 255);
      const SDL_Rect block{int(random() % unsigned(width)), int(random() % unsigned(height)), 4 + int(random() % 40), 12};
      SDL_RenderFillRect(renderer, &block);
    }
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string folder;
};

void stillBenchmark(benchmark::State& state, int32_t kind, int scancode) {
  Scene scene(1280, 720);
  scene.draw(1280, 720);
  uint8_t keys[SDL_NUM_SCANCODES] = {};
  qm::WindowEnvironment environment;
  environment.keyboard = [&keys] { return keys; };
  qm::WindowLoop loop(environment);
  // Window and capture size are both 1280x720.
  qm::ScreenCapture capture(loop, scene.renderer, scene.window, 1000, 1280, 720, 1280, 720, 1000, false,
                            qm::systemClocks());
  // Scancode 224 is held down for the whole benchmark, so every press of `scancode` below happens
  // while it is down.
  loop.input.keyboardState = keys;
  keys[224] = 1;
  for (auto _ : state) {
    // Each iteration is a press of `scancode`, then its release, and only the release call is
    // timed.
    state.PauseTiming();
    keys[scancode] = 1;
    capture.exportScreenshot(kind, scancode);
    keys[scancode] = 0;
    state.ResumeTiming();
    capture.exportScreenshot(kind, scancode);  // the release writes the file
  }
}

void BM_PngStill1280x720(benchmark::State& state) { stillBenchmark(state, qm::ScreenCapture::kPng, 19); }
void BM_Png256Still1280x720(benchmark::State& state) { stillBenchmark(state, qm::ScreenCapture::kPng256, 24); }

// 120 frames of a box moving over a still background.
std::vector<std::vector<uint8_t>> movingBoxFrames(int width, int height, int count) {
  // RGBA, four bytes a pixel: red ramps with x, green with y, blue is an XOR pattern in 0..63, and
  // alpha is opaque.
  std::vector<uint8_t> background(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &background[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = uint8_t(x * 255 / width);
      p[1] = uint8_t(y * 255 / height);
      p[2] = uint8_t((x ^ y) & 0x3F);
      p[3] = 255;
    }
  // Every frame starts as a copy of the background.
  std::vector<std::vector<uint8_t>> frames(size_t(count), background);
  // Frame i gets an 80x80 near-white box on rows 100..179, starting at x = 4i. Frame 119 spans x
  // 476..555, so in 640 pixels the `x < width` guard never cuts it.
  for (int i = 0; i < count; ++i)
    for (int y = 100; y < 180; ++y)
      for (int x = 4 * i; x < 4 * i + 80 && x < width; ++x) {
        uint8_t* p = &frames[size_t(i)][(size_t(y) * size_t(width) + size_t(x)) * 4];
        // Alpha stays at the background's 255.
        p[0] = 250, p[1] = 250, p[2] = 250;
      }
  return frames;
}

void BM_GifAnimation120Frames640x480(benchmark::State& state) {
  const auto frames = movingBoxFrames(640, 480, 120);
  std::vector<const uint8_t*> pointers;
  for (const auto& frame : frames) pointers.push_back(frame.data());
  const std::string path = std::filesystem::temp_directory_path() / "quizmill-bench.gif";
  std::string detail;
  for (auto _ : state) {
    // A new file each time: the one before goes, so that the name is free.
    std::string written = path;
    if (qm::writeGifAnimation(pointers, 640, 480, 0, written, detail) != qm::GifOutcome::Written)
      state.SkipWithError(detail.c_str());
    std::filesystem::remove(written);
  }
  // Iterations times 120 frames, reported as a rate, gives frames per second.
  state.counters["frames"] = benchmark::Counter(double(state.iterations()) * 120, benchmark::Counter::kIsRate);
}

void BM_GifWriterOnly120Frames640x480(benchmark::State& state) {
  const auto frames = movingBoxFrames(640, 480, 120);
  std::vector<std::vector<uint8_t>> indices;
  for (const auto& frame : frames) {
    std::vector<uint8_t> index(640 * 480);
    for (size_t i = 0; i < index.size(); ++i) index[i] = uint8_t((frame[4 * i] >> 2) ^ (frame[4 * i + 1] & 0xC0));
    indices.push_back(std::move(index));
  }
  // 256 palette entries of three bytes each, all zero.
  std::vector<uint8_t> palette(768, 0);
  const std::string path = std::filesystem::temp_directory_path() / "quizmill-bench-writer.gif";
  for (auto _ : state) {
    // A fresh writer each iteration rewrites the same path, and that file is removed once, after
    // the loop.
    qm::GifWriter writer;
    writer.open(path, 640, 480, palette.data());
    for (const auto& index : indices) {
      // Each frame's indices go into the writer's own frame buffer before addImage takes it.
      std::memcpy(writer.currentFrame(), index.data(), index.size());
      writer.addImage(0);
    }
    if (!writer.close()) state.SkipWithError(writer.errorText().c_str());
  }
  std::filesystem::remove(path);
  state.counters["frames"] = benchmark::Counter(double(state.iterations()) * 120, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_PngStill1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png256Still1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifAnimation120Frames640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifWriterOnly120Frames640x480)->Unit(benchmark::kMillisecond);
