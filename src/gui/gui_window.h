// The window context of a graphical screen.
//
// The graphical front end creates the SDL window and renderer and fills one
// GuiWindow; each screen keeps a copy and hands it by pointer to the toolkit
// calls that work on the whole window (message screen, image loader, toasts,
// captures). The context owns neither the window, nor the renderer, nor the
// window's state and loop that every copy points to. Main thread only.
#pragma once

#include <SDL_rect.h>

#include <string>

#include "gui/renderer_probe.h"
#include "gui/window_loop.h"
#include "gui/window_state.h"

struct SDL_Window;
struct SDL_Renderer;

namespace qm {

/// Makes the renderer of a graphical window: the accelerated one, or the one
/// SDL_RENDER_DRIVER names, asked to present in step with the display. When
/// no driver is named and the accelerated one is OpenGL on a rasteriser that
/// runs on the CPU, SDL's software renderer instead (the OpenGL one when that
/// fails). `accelerated` is what probeAcceleratedRenderer found before SDL
/// was initialised: when it says a CPU rasteriser, no OpenGL renderer is made
/// at all; unknown, the OpenGL renderer is made and judged here. SDL's
/// software renderer presents straight through the window system, not
/// through an OpenGL texture (SDL's default), which on a machine without a
/// GPU costs more than all the drawing; SDL_FRAMEBUFFER_ACCELERATION in the
/// environment still decides. Null when SDL cannot make a renderer.
SDL_Renderer* createWindowRenderer(SDL_Window* window,
                                   AcceleratedRenderer accelerated = AcceleratedRenderer::kUnknown);

/// Whether the renderer is one of SDL's OpenGL renderers.
bool isOpenGlRenderer(SDL_Renderer* renderer);

/// GL_RENDERER of the current OpenGL context (SDL makes an OpenGL renderer's
/// context current when it makes the renderer); null when there is none.
const char* currentGlRenderer();

/// Whether an OpenGL GL_RENDERER string names one of Mesa's CPU rasterisers
/// (llvmpipe, softpipe, the old Software Rasterizer). False for null.
bool isCpuRasteriser(const char* glRenderer);

struct GuiWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  /// What the window carries from screen to screen; made by whoever opens
  /// the window, which keeps it alive while any screen runs.
  WindowState* state = nullptr;
  /// What the window's frame loops run on (its clock, keyboard and input);
  /// made and kept alive by whoever opens the window, as the state.
  WindowLoop* loop = nullptr;
  /// Not empty when the window or the renderer could not be made; the
  /// graphical mode is then not usable.
  std::string errorText;
  /// Whether the last updateSize saw a new size.
  bool resized = false;
  /// The renderer's output size in pixels as last read.
  int width = 0;
  int height = 0;
  /// The size updateSize compares against; 0 on a fresh context, so the first
  /// call reports a resize.
  int previousWidth = 0;
  int previousHeight = 0;
  bool scanlinesOn = false;
  int scanlineIntensity = 0;
  /// The window shows an exam: it refuses a quit, watches the student leave
  /// it, and keeps its stills to the student.
  bool exam = false;
  /// An exam's window notes in the report when the student leaves it and
  /// comes back ("--cheaterReports").
  bool cheaterReports = false;
  /// The file's [CONFIG] block asks for an exam (its "examMode" is "1"): the
  /// window refuses a quit as an exam's does.
  bool examByFile = false;
  /// The size of the screen the window was last fitted to (see
  /// keepWindowOnScreen); 0 x 0 until it is known.
  SDL_Point screenSize{0, 0};

  /// Reads the renderer's output size and sets resized when it changed.
  void updateSize();
};

}  // namespace qm
