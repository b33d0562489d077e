/*
 * Makes an SDL window and software renderer that draw without a display, for tests that render.
 * The constructor chooses the offscreen driver through environment variables before SDL starts,
 * and throws with SDL's message if a step fails.
 */
#include "support/offscreen_window.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace qmtest {

OffscreenWindow::OffscreenWindow(int width, int height) {
  // SDL reads these when it starts, so they must precede SDL_Init; the final 1 overrides values
  // already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // The window's own framebuffer: no GL library is loaded behind it.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
  window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_RESIZABLE);
  if (!window_) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) throw std::runtime_error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
}

OffscreenWindow::~OffscreenWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // The renderer goes before its window, and both before SDL shuts down.
  SDL_Quit();
}

void OffscreenWindow::fill(uint8_t r, uint8_t g, uint8_t b) {
  // Colours are always opaque; the clear covers the whole target.
  SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
  SDL_RenderClear(renderer_);
}

void OffscreenWindow::fillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
  const SDL_Rect rect{x, y, w, h};
  SDL_RenderFillRect(renderer_, &rect);
}

}  // namespace qmtest
