#include "gui/video_start.h"

#include <SDL.h>

#include <cstring>

#include "util/held_error_output.h"

namespace qm {

bool startVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  HeldErrorOutput libraryLines;
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (started && videoShowsWindows()) libraryLines.passOn();
  return started;
}

bool videoShowsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0;
}

bool windowCanOpen() {
  const bool canOpen = startVideo() && videoShowsWindows();
  SDL_Quit();
  return canOpen;
}

}  // namespace qm
