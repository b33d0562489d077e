#include "gui/video_start.h"

#include <SDL.h>

#include <cstring>

#include "gui/destroyed_window.h"
#include "util/held_error_output.h"

namespace qm {

bool startVideo() {
  // Signals keep the actions the program gave them, as in the terminal:
  // SIGINT ends a practice run and is ignored in an exam, SIGTERM and SIGHUP
  // end any run (its temporary report stays). SDL would turn SIGINT and
  // SIGTERM into quit requests.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  endRunWhenWindowDestroyed();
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
