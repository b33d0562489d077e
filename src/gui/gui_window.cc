#include "gui/gui_window.h"

#include <SDL.h>

#include <cstdio>

namespace qm {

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
