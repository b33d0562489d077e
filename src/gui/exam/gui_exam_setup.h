// The window set-up of a graphical run: where and how large the window is,
// its limits and flags, and the colour of the screen that ends the run.
//
// A plain value, made for one session. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "config/color_themes.h"

namespace qm {

struct GuiExamSetup {
  std::string title = "Quizmill GUI";
  int32_t x = 100;
  int32_t y = 100;
  int32_t width = 1024;
  int32_t height = 768;
  /// Applied only when both numbers of a pair are above 0.
  int32_t minWidth = 640;
  int32_t minHeight = 480;
  int32_t maxWidth = 1920;
  int32_t maxHeight = 1080;
  /// SDL_WINDOW_RESIZABLE; replaced by SDL_WINDOW_FULLSCREEN when
  /// `fullscreen` is set.
  uint32_t windowFlags = 32;
  float opacity = 0.9f;
  bool fullscreen = false;
  /// A copy of the current colour theme's background, taken when the record
  /// is built.
  Rgba closingColour;
};

/// The set-up with the values above and the current theme's background.
GuiExamSetup makeGuiExamSetup();

}  // namespace qm
