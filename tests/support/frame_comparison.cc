#include "support/frame_comparison.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace qmtest {

namespace {

// Magenta: no theme draws it, so a pixel that one way leaves undrawn shows.
constexpr SDL_Color kPoison{255, 0, 255, 255};

void drawOverPoison(GuiHarness& gui, const std::function<void()>& draw, std::vector<uint32_t>& pixels) {
  gui.clear(kPoison.r, kPoison.g, kPoison.b);
  draw();
  readFrameInto(gui.renderer(), gui.window().width, gui.window().height, pixels);
}

std::string hex(uint32_t rgba) {
  // The value's bytes in memory order: red, green, blue, alpha.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&rgba);
  char text[9];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

}  // namespace

void readFrameInto(SDL_Renderer* renderer, int width, int height, std::vector<uint32_t>& pixels) {
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  const SDL_Rect whole{0, 0, width, height};
  // A failed read would leave the pixels of an earlier frame to compare.
  if (SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0)
    ADD_FAILURE() << "reading the window's pixels failed: " << SDL_GetError();
}

std::vector<uint32_t> readFrame(SDL_Renderer* renderer, int width, int height) {
  std::vector<uint32_t> pixels;
  readFrameInto(renderer, width, height, pixels);
  return pixels;
}

std::string FrameDifference::describe() const {
  if (count < 0) return "the frames differ in size";
  if (count == 0) return "the frames are the same";
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first.x) + ", " +
         std::to_string(first.y) + "): expected " + hex(expected) + ", got " + hex(actual);
}

FrameDifference compareFrames(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual,
                              int width) {
  FrameDifference difference;
  if (expected.size() != actual.size() || width <= 0) {
    difference.count = -1;
    return difference;
  }
  if (expected == actual) return difference;
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    if (difference.count++ == 0) {
      difference.first = SDL_Point{static_cast<int>(i % static_cast<size_t>(width)),
                                   static_cast<int>(i / static_cast<size_t>(width))};
      difference.expected = expected[i];
      difference.actual = actual[i];
    }
  }
  return difference;
}

FrameDifference renderBothWays(GuiHarness& gui, const std::function<void()>& direct,
                               const std::function<void()>& other, std::vector<uint32_t>* directFrame) {
  // Kept between frames: a frame's worth of memory filled and faulted in
  // anew for every read made the pixel tests crawl under the sanitizers.
  thread_local std::vector<uint32_t> expected;
  thread_local std::vector<uint32_t> actual;
  drawOverPoison(gui, direct, expected);
  drawOverPoison(gui, other, actual);
  if (directFrame != nullptr) *directFrame = expected;
  return compareFrames(expected, actual, gui.window().width);
}

}  // namespace qmtest
