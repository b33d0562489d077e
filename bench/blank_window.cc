// The anchor of bench/window_idle.sh: a blank SDL window of 1024 x 768,
// cleared and presented 60 times a second with SDL's software renderer
// through the window system (SDL_FRAMEBUFFER_ACCELERATION=0 unless the
// environment says otherwise), built with the project's flags. What any
// window that presents every frame costs at least, in CPU, threads and
// memory. It runs until its window is closed or it is killed.
#include <SDL.h>

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Blank window", 100, 100, 1024, 768, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) return 1;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 next = SDL_GetPerformanceCounter();
  for (bool open = true; open;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) open = false;
    }
    SDL_SetRenderDrawColor(renderer, 24, 25, 26, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    next += frequency / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) {
      SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
    } else {
      next = now;
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
