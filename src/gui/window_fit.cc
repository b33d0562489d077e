#include "gui/window_fit.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace qm {

namespace {

// A window this far from every edge of the usable area has room for any
// usual frame: no need to wait for the window manager to tell its size.
constexpr int kFrameRoom = 64;
// How long a window with less room waits for its frame to be told (a window
// manager tells it as it takes the window; without one it never comes).
constexpr uint32_t kFrameWaitMs = 100;

bool usableAreaAt(const SDL_Rect& wanted, SDL_Rect& area) {
  const SDL_Point corner{wanted.x, wanted.y};
  int display = SDL_GetPointDisplayIndex(&corner);
  if (display < 0) display = 0;
  return SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0;
}

bool roomForAFrame(const SDL_Rect& inside, const SDL_Rect& usable) {
  return inside.x - usable.x >= kFrameRoom && inside.y - usable.y >= kFrameRoom &&
         usable.x + usable.w - (inside.x + inside.w) >= kFrameRoom &&
         usable.y + usable.h - (inside.y + inside.h) >= kFrameRoom;
}

// The frame around the window as the window system tells it; none when
// there is no window manager (or, with `wait` off, when it is not told yet).
WindowBorders frameBorders(SDL_Window* window, bool wait) {
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();  // the events stay queued for the screens
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0)
      return {};
    const bool framed = borders.top > 0 || borders.left > 0 || borders.bottom > 0 || borders.right > 0;
    if (framed || !wait || SDL_GetTicks() - start >= kFrameWaitMs) return borders;
    SDL_Delay(5);
  }
}

void setMinimum(SDL_Window* window, SDL_Point minimum) {
  if (minimum.x > 0 && minimum.y > 0) SDL_SetWindowMinimumSize(window, minimum.x, minimum.y);
}

}  // namespace

WindowFit fitWindow(const SDL_Rect& wanted, SDL_Point minimum, const SDL_Rect& usable,
                    const WindowBorders& borders) {
  const int frameWidth = borders.left + borders.right;
  const int frameHeight = borders.top + borders.bottom;
  const int roomWidth = std::max(1, usable.w - frameWidth);
  const int roomHeight = std::max(1, usable.h - frameHeight);
  WindowFit fit;
  fit.minimum = SDL_Point{std::min(minimum.x, roomWidth), std::min(minimum.y, roomHeight)};
  const int width = std::max(std::min(wanted.w, roomWidth), fit.minimum.x);
  const int height = std::max(std::min(wanted.h, roomHeight), fit.minimum.y);
  // The frame's corner stays where it is wanted unless the frame would then
  // reach past the right or bottom edge.
  const int x = std::clamp(wanted.x, usable.x, std::max(usable.x, usable.x + usable.w - width - frameWidth));
  const int y = std::clamp(wanted.y, usable.y, std::max(usable.y, usable.y + usable.h - height - frameHeight));
  fit.inside = SDL_Rect{x + borders.left, y + borders.top, width, height};
  return fit;
}

SDL_Window* createWindowOnScreen(const std::string& title, const SDL_Rect& wanted, SDL_Point minimum,
                                 uint32_t flags) {
  SDL_Rect usable{0, 0, 0, 0};
  if ((flags & SDL_WINDOW_FULLSCREEN) != 0 || !usableAreaAt(wanted, usable)) {
    SDL_Window* window = SDL_CreateWindow(title.c_str(), wanted.x, wanted.y, wanted.w, wanted.h, flags);
    if (window != nullptr) setMinimum(window, minimum);
    return window;
  }
  // Made as if it had no frame: a window manager puts the frame's corner
  // where the window asks to be.
  const WindowFit bare = fitWindow(wanted, minimum, usable, WindowBorders{});
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), bare.inside.x, bare.inside.y, bare.inside.w, bare.inside.h, flags);
  if (window == nullptr) return nullptr;
  setMinimum(window, bare.minimum);

  const WindowFit framed =
      fitWindow(wanted, minimum, usable, frameBorders(window, !roomForAFrame(bare.inside, usable)));
  SDL_Rect now{0, 0, 0, 0};
  SDL_GetWindowPosition(window, &now.x, &now.y);
  SDL_GetWindowSize(window, &now.w, &now.h);
  if (!SDL_RectEquals(&now, &framed.inside)) {
    setMinimum(window, framed.minimum);  // first: SDL grows a window to its minimum
    SDL_SetWindowSize(window, framed.inside.w, framed.inside.h);
    SDL_SetWindowPosition(window, framed.inside.x, framed.inside.y);
  }
  return window;
}

bool screenSizeNow(SDL_Window* window, SDL_Point& size) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display != nullptr) {
    Display* display = info.info.x11.display;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth) == 0)
      return false;
    size = SDL_Point{static_cast<int>(width), static_cast<int>(height)};
    return true;
  }
  SDL_Rect bounds{0, 0, 0, 0};
  const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : -1;
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  size = SDL_Point{bounds.w, bounds.h};
  return true;
}

void keepWindowOnScreen(SDL_Window* window, SDL_Point& seen) {
  SDL_Point screen{0, 0};
  if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 ||
      !screenSizeNow(window, screen) || (screen.x == seen.x && screen.y == seen.y))
    return;
  const bool first = seen.x == 0 && seen.y == 0;
  seen = screen;
  if (first) return;  // the size the window was made for
  // The usable area the desktop tells, within the screen as it is now.
  SDL_Rect usable{0, 0, screen.x, screen.y};
  SDL_Rect desktop{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDisplayUsableBounds(display, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
    SDL_Rect both{0, 0, 0, 0};
    if (SDL_IntersectRect(&usable, &desktop, &both) == SDL_TRUE) usable = both;
  }
  const WindowBorders borders = frameBorders(window, false);
  SDL_Rect now{0, 0, 0, 0};
  SDL_GetWindowPosition(window, &now.x, &now.y);
  SDL_GetWindowSize(window, &now.w, &now.h);
  SDL_Point minimum{0, 0};
  SDL_GetWindowMinimumSize(window, &minimum.x, &minimum.y);
  const SDL_Rect wanted{now.x - borders.left, now.y - borders.top, now.w, now.h};
  const WindowFit fit = fitWindow(wanted, minimum, usable, borders);
  if (SDL_RectEquals(&now, &fit.inside)) return;
  setMinimum(window, fit.minimum);
  SDL_SetWindowSize(window, fit.inside.w, fit.inside.h);
  SDL_SetWindowPosition(window, fit.inside.x, fit.inside.y);
}

}  // namespace qm
