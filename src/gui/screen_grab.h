// Reading back the frame being drawn, and turning window pixels of any layout
// into plain RGBA bytes.
//
// A ScreenGrab owns the pixel buffer and the surface over it and frees both.
// Everything here uses SDL from the main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace qm {

struct ScreenGrab {
  SDL_Surface* surface = nullptr;  // over `pixels`, in the grab's own format and size
  std::vector<uint8_t> pixels;

  ScreenGrab() = default;
  ~ScreenGrab() { release(); }
  ScreenGrab(const ScreenGrab&) = delete;
  ScreenGrab& operator=(const ScreenGrab&) = delete;
  void release();
};

/// Reads the pixels drawn so far on the renderer's current target (the frame
/// not yet presented), at the renderer's present output size and in the
/// window's pixel format, into `grab`. False when the size cannot be read
/// (printing "Error on getScreenShotToSurface: " and SDL's error when
/// `verbose`), or when the read-back or the surface fails.
bool getScreenShotToSurface(ScreenGrab& grab, SDL_Window* window, SDL_Renderer* renderer, bool verbose);

/// Writes the pixels of `area` of the surface as 4 bytes each (red, green,
/// blue, alpha 255), row by row, into `rgba` (area.w x area.h x 4 bytes). Each
/// pixel is read through the surface's own format. Parts of the area outside
/// the surface are not read, and their bytes in `rgba` are left as they were.
void surfaceAreaToRgba(SDL_Surface* surface, const SDL_Rect& area, uint8_t* rgba);

/// surfaceAreaToRgba of the top-left width x height pixels.
void surfaceToRgba(SDL_Surface* surface, uint8_t* rgba, int width, int height);

}  // namespace qm
