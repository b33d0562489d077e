// A real SDL window for tests, on the offscreen video driver with the
// software renderer, so no display is needed. SDL is initialised with the
// window and shut down with it: one window at a time.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace qmtest {

class OffscreenWindow {
 public:
  OffscreenWindow(int width, int height);
  ~OffscreenWindow();
  OffscreenWindow(const OffscreenWindow&) = delete;
  OffscreenWindow& operator=(const OffscreenWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  /// Clears the frame to one colour.
  void fill(uint8_t r, uint8_t g, uint8_t b);
  /// Fills a rectangle of the frame.
  void fillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace qmtest
