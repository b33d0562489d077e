// Pixel-for-pixel comparison of two ways of drawing one frame.
//
// renderBothWays draws a frame twice into a GuiHarness window (offscreen
// driver, software renderer: deterministic pixels), each time over a window
// first filled with a colour that no screen draws, reads every pixel after
// each and compares them all. Drawing that keeps its still part in a
// StaticLayer shows with it that the frame it puts together is the frame
// drawn directly.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/gui_harness.h"

namespace qmtest {

/// Every pixel of the renderer's current target as RGBA32 values (bytes red,
/// green, blue, alpha), rows from the top.
std::vector<uint32_t> readFrame(SDL_Renderer* renderer, int width, int height);
/// The same into `pixels`, whose room is kept from one frame to the next.
void readFrameInto(SDL_Renderer* renderer, int width, int height, std::vector<uint32_t>& pixels);

struct FrameDifference {
  /// How many pixels differ; 0 when the frames are the same.
  int count = 0;
  /// The first differing pixel in reading order and its two values.
  SDL_Point first{-1, -1};
  uint32_t expected = 0;
  uint32_t actual = 0;

  /// "N pixels differ, the first at (x, y): expected rrggbbaa, got rrggbbaa".
  std::string describe() const;
};

/// Compares two frames of the same size, `width` pixels a row.
FrameDifference compareFrames(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual, int width);

/// Draws the frame with `direct`, then again with `other`, each over a
/// poisoned window, and compares every pixel of the window. `directFrame`,
/// when given, receives the frame drawn directly.
FrameDifference renderBothWays(GuiHarness& gui, const std::function<void()>& direct,
                               const std::function<void()>& other, std::vector<uint32_t>* directFrame = nullptr);

}  // namespace qmtest
