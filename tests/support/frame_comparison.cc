#include "support/frame_comparison.h"

#include <cstdio>
#include <utility>

namespace qmtest {

namespace {

// Magenta: no theme draws it, so a pixel that one way leaves undrawn shows.
constexpr SDL_Color kPoison{255, 0, 255, 255};

std::vector<uint32_t> drawOverPoison(GuiHarness& gui, const std::function<void()>& draw) {
  gui.clear(kPoison.r, kPoison.g, kPoison.b);
  draw();
  return readFrame(gui.renderer(), gui.window().width, gui.window().height);
}

std::string hex(uint32_t rgba) {
  // The value's bytes in memory order: red, green, blue, alpha.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&rgba);
  char text[9];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

}  // namespace

std::vector<uint32_t> readFrame(SDL_Renderer* renderer, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const SDL_Rect whole{0, 0, width, height};
  SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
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
  std::vector<uint32_t> expected = drawOverPoison(gui, direct);
  const std::vector<uint32_t> actual = drawOverPoison(gui, other);
  const FrameDifference difference = compareFrames(expected, actual, gui.window().width);
  if (directFrame != nullptr) *directFrame = std::move(expected);
  return difference;
}

}  // namespace qmtest
