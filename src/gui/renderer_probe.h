// What SDL's accelerated renderer would be on this display, asked before SDL
// is initialised in this process.
//
// A short-lived child process initialises SDL, makes a hidden window and the
// accelerated renderer, and answers with one byte whether that is OpenGL on
// a rasteriser that runs on the CPU. On a machine without a GPU it is, and
// the window then draws with SDL's software renderer instead; asked this way,
// this process never loads the GL stack only to drop it (once loaded, its
// rasteriser threads and its LLVM stay until the display connection closes,
// and the library never leaves memory). Main thread only.
#pragma once

namespace qm {

enum class AcceleratedRenderer {
  /// Not asked, or no answer.
  kUnknown,
  /// OpenGL on one of Mesa's CPU rasterisers.
  kCpuRasteriser,
  /// Anything else: a GPU's OpenGL, another accelerated renderer, or none.
  kOther,
};

/// The question put to a child process, which works while this process goes
/// on initialising SDL and making its window. Not copyable: one child, reaped
/// by answer() or, unasked, killed and reaped by the destructor.
class RendererProbe {
 public:
  /// Starts the child. REQUIRES: SDL is not initialised in this process (the
  /// child makes its own display connection). Starts none when
  /// SDL_RENDER_DRIVER names a driver (there is nothing to choose) or SDL is
  /// initialised already.
  RendererProbe();
  ~RendererProbe();
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;

  /// The child's answer, waited for at most `deadlineMs` from now (the child
  /// is then killed); kUnknown when there is no child or no answer. Later
  /// calls give the first answer again.
  AcceleratedRenderer answer(int deadlineMs = 20000);

 private:
  int answerFd_ = -1;
  int child_ = -1;
  AcceleratedRenderer answer_ = AcceleratedRenderer::kUnknown;
};

}  // namespace qm
