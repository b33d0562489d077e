#include "gui/gui_window.h"

#include <SDL.h>


#include "gui/frame_pacing.h"

namespace qm {

namespace {

// GL_RENDERER names of Mesa's rasterisers that run on the CPU.
constexpr const char* kCpuRasterisers[] = {"llvmpipe", "softpipe", "Software Rasterizer"};

// SDL's software renderer, presenting straight through the window system. The
// hint is read when the window's framebuffer is made, inside
// SDL_CreateRenderer; a value of SDL_FRAMEBUFFER_ACCELERATION from the
// environment still wins.
SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only the software driver offers SDL_RENDERER_SOFTWARE.
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool isOpenGlRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  for (const char* name : {"opengl", "opengles2", "opengles"}) {
    if (SDL_strcmp(info.name, name) == 0) return true;
  }
  return false;
}

bool isCpuRasteriser(const char* glRenderer) {
  if (glRenderer == nullptr) return false;
  for (const char* name : kCpuRasterisers) {
    if (SDL_strstr(glRenderer, name) != nullptr) return true;
  }
  return false;
}

const char* currentGlRenderer() {
  if (SDL_GL_GetCurrentContext() == nullptr) return nullptr;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return nullptr;
  constexpr unsigned int kGlRenderer = 0x1F01;
  return reinterpret_cast<const char*>(getString(kGlRenderer));
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, AcceleratedRenderer accelerated) {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool driverNamed = driver != nullptr && *driver != '\0';
  SDL_Renderer* renderer = nullptr;
  if (driverNamed && SDL_strcasecmp(driver, "software") == 0) {
    renderer = createSoftwareRenderer(window);
  } else if (!driverNamed && accelerated == AcceleratedRenderer::kCpuRasteriser) {
    // Known before any OpenGL was loaded: the window never becomes an OpenGL
    // window, and no rasteriser thread is started.
    renderer = createSoftwareRenderer(window);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  } else {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // OpenGL on a CPU rasteriser runs the whole GL pipeline on the CPU: a
    // present, or a copy of a window-sized texture, costs several times what
    // the software renderer's plain memory copies cost.
    if (renderer != nullptr && !driverNamed && isOpenGlRenderer(renderer) && isCpuRasteriser(currentGlRenderer())) {
      SDL_DestroyRenderer(renderer);
      renderer = createSoftwareRenderer(window);
      if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
  }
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
  previousWidth = width;
  previousHeight = height;
}

}  // namespace qm
