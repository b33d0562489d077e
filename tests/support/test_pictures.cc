/*
 * Builds test pictures whose pixels the test knows in advance. fourColours fills a 4 x 2 surface
 * one column at a time, so the same colours land in any pixel format. drawKnownPatch clears a
 * renderer, fills one rectangle on it and presents the frame. writePicture fills an RGBA32 surface
 * row by row from a callback and saves it as a PNG.
 */
#include "support/test_pictures.h"

#include <SDL_image.h>

namespace qmtest {

SDL_Surface* fourColours(Uint32 format, Uint8 alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, SDL_BITSPERPIXEL(format), format);
  if (!s) return nullptr;
  // A palette format gets the four colours first, so that SDL_MapRGBA below finds each one exactly
  // in the palette.
  if (s->format->palette) {
    SDL_Color colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    SDL_SetPaletteColors(s->format->palette, colours, 0, 4);
  }
  const Uint8 rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int x = 0; x < 4; ++x) {
    SDL_Rect column{x, 0, 1, 2};
    // Each column is one pixel wide and two high; for example x = 2 fills blue. Alpha only counts
    // where the format keeps it.
    SDL_FillRect(s, &column, SDL_MapRGBA(s->format, rgb[x][0], rgb[x][1], rgb[x][2], alpha));
  }
  return s;
}

void drawKnownPatch(SDL_Renderer* renderer) {
  SDL_SetRenderDrawColor(renderer, 0x20, 0x40, 0x60, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 0xC0, 0x80, 0x10, 255);
  const SDL_Rect patch = {8, 8, 16, 16};
  SDL_RenderFillRect(renderer, &patch);
  SDL_RenderPresent(renderer);
}

std::string writePicture(const std::string& path, int width, int height,
                         const std::function<SDL_Color(int x, int y)>& colourAt) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < height; ++y) {
    // Rows lie `pitch` bytes apart, and pitch may be more than width * 4, so each row is found
    // through pitch.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < width; ++x) {
      const SDL_Color c = colourAt(x, y);
      row[x] = SDL_MapRGBA(picture->format, c.r, c.g, c.b, c.a);
    }
  }
  IMG_SavePNG(picture, path.c_str());
  SDL_FreeSurface(picture);
  return path;
}

std::string writePicture(const std::string& path, int width, int height, SDL_Color colour) {
  return writePicture(path, width, height, [&](int, int) { return colour; });
}

}  // namespace qmtest
