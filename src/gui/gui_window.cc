#include "gui/gui_window.h"

#include <SDL.h>

#include <cstdio>

#include "gui/frame_pacing.h"

namespace qm {

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // Read when the window's framebuffer is made, inside SDL_CreateRenderer; a
  // value from the environment wins over this one.
  if (driver != nullptr && SDL_strcasecmp(driver, "software") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr) requestVsync(renderer);
  return renderer;
}

void GuiWindow::updateSize() {
  SDL_GetRendererOutputSize(renderer, &width, &height);
  if (width == previousWidth && height == previousHeight) {
    resized = false;
    return;
  }
  resized = true;
  if (verbose) std::printf("Windows was resized to %dx%d!\n", width, height);
  previousWidth = width;
  previousHeight = height;
}

}  // namespace qm
