#include "gui/destroyed_window.h"

#include <X11/Xlib.h>

#include <cstdio>

#include "util/process_exit.h"

namespace qm {

namespace {

XErrorHandler& nextHandler() {
  static XErrorHandler handler = nullptr;
  return handler;
}

int onXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    // What the end itself may still send about the window is no news.
    static bool ending = false;
    if (ending) return 0;
    ending = true;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", kWindowDestroyedLine);
    endProgram(1);
  }
  return nextHandler() != nullptr ? nextHandler()(display, error) : 0;
}

}  // namespace

void endRunWhenWindowDestroyed() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  nextHandler() = XSetErrorHandler(onXError);
}

}  // namespace qm
