// Pictures that tests make, with pixels the test knows: a small surface of
// four colours in any pixel format, a patch drawn on a renderer, and PNG
// files written pixel by pixel.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace qmtest {

/// A 4 x 2 surface in `format` (the caller frees it; null when SDL cannot
/// make one) whose columns 0 to 3 are red, green, blue and white, at `alpha`
/// where the format keeps one (a palette gets those four colours).
SDL_Surface* fourColours(Uint32 format, Uint8 alpha = 255);

/// Draws and presents a frame of 0x204060 with a 16 x 16 patch of 0xC08010
/// at (8, 8): (10, 10) shows the patch, (40, 10) the ground.
void drawKnownPatch(SDL_Renderer* renderer);

/// Writes a `width` x `height` RGBA PNG to `path` whose pixel (x, y) is
/// colourAt(x, y); returns `path`.
std::string writePicture(const std::string& path, int width, int height,
                         const std::function<SDL_Color(int x, int y)>& colourAt);
/// The same, every pixel `colour`.
std::string writePicture(const std::string& path, int width, int height, SDL_Color colour);

}  // namespace qmtest
