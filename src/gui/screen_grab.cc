/*
 * Reads back what the renderer has drawn so far and turns surface pixels of any layout into 4-byte
 * RGBA rows. getScreenShotToSurface releases the grab, takes the size from the current target
 * texture or the renderer's output, and picks a per-pixel-readable format with grabFormat. It then
 * fills grab.pixels and builds an SDL surface that borrows that buffer, so release frees the
 * surface and empties the vector together. surfaceToRgba is surfaceAreaToRgba over the top-left
 * corner.
 */
#include "gui/screen_grab.h"

#include <algorithm>
#include <cstdio>

namespace qm {

void ScreenGrab::release() {
  // The surface only borrows pixels, so freeing it leaves the buffer alone; the vector is emptied
  // on its own.
  if (surface) SDL_FreeSurface(surface);
  surface = nullptr;
  pixels.clear();
  // Asks the vector to hand its memory back, so a large grab need not stay allocated between
  // grabs.
  pixels.shrink_to_fit();
}

namespace {

// A format SDL can read back into and we can read each pixel of; the
// window's own unless it has none of that kind.
Uint32 grabFormat(SDL_Window* window) {
  Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
  if (window) format = SDL_GetWindowPixelFormat(window);
  // FOURCC, indexed, and 0- or over-4-byte formats cannot be read by surfaceAreaToRgba's byte
  // switch, so they fall back to ARGB8888, as does a null window.
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(format) ||
      SDL_ISPIXELFORMAT_INDEXED(format) || SDL_BYTESPERPIXEL(format) < 1 ||
      SDL_BYTESPERPIXEL(format) > 4)
    return SDL_PIXELFORMAT_ARGB8888;
  return format;
}

}  // namespace

bool getScreenShotToSurface(ScreenGrab& grab, SDL_Window* window, SDL_Renderer* renderer, bool verbose) {
  // Releasing first means every failure below leaves the grab empty, not holding an older frame.
  grab.release();
  int width = 0, height = 0;
  bool sized = false;
  if (renderer) {
    // A texture target is read at its own size, the window at the renderer's current output size.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    sized = target ? SDL_QueryTexture(target, nullptr, nullptr, &width, &height) == 0
                   : SDL_GetRendererOutputSize(renderer, &width, &height) == 0;
  } else {
    SDL_SetError("no renderer");
  }
  if (!sized || width <= 0 || height <= 0) {
    // SDL succeeded but gave a zero size, so a fresh message replaces SDL's error for the verbose
    // line.
    if (sized) SDL_SetError("the renderer has no pixels");
    if (verbose) std::printf("Error on getScreenShotToSurface: %s\n", SDL_GetError());
    return false;
  }
  const Uint32 format = grabFormat(window);
  const int bytesPerPixel = SDL_BYTESPERPIXEL(format);
  // Rows are packed with no padding, e.g. 64 ARGB8888 pixels give a pitch of 256 bytes.
  const int pitch = width * bytesPerPixel;
  grab.pixels.assign(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0);
  const SDL_Rect all{0, 0, width, height};
  if (SDL_RenderReadPixels(renderer, &all, format, grab.pixels.data(), pitch) != 0) {
    grab.release();
    return false;
  }
  // The vector must not grow or shrink while this surface lives, since it points into its buffer.
  grab.surface = SDL_CreateRGBSurfaceWithFormatFrom(grab.pixels.data(), width, height,
                                                    SDL_BITSPERPIXEL(format), pitch, format);
  if (!grab.surface) {
    grab.release();
    return false;
  }
  return true;
}

void surfaceAreaToRgba(SDL_Surface* surface, const SDL_Rect& area, uint8_t* rgba) {
  // Null surface or empty area: rgba is left untouched.
  if (!surface || area.w <= 0 || area.h <= 0) return;
  const int left = std::max(area.x, 0), top = std::max(area.y, 0);
  // Clips the area to the surface, e.g. {-1,-1,3,2} on a 4x2 surface reads columns 0 to 1 of row 0
  // only.
  const int right = std::min(area.x + area.w, surface->w), bottom = std::min(area.y + area.h, surface->h);
  if (left >= right || top >= bottom) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const SDL_PixelFormat* format = surface->format;
  const int bytesPerPixel = format->BytesPerPixel;
  // Formats of 8-bit channels, the usual window formats, skip SDL_GetRGB.
  const bool plain = bytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
                     format->Bloss == 0 && !format->palette;
  for (int y = top; y < bottom; ++y) {
    const uint8_t* in = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                        static_cast<size_t>(left) * bytesPerPixel;
    // Offsets are relative to the area, so surface column 0 of area x -1 lands in output column 1.
    uint8_t* out = rgba + (static_cast<size_t>(y - area.y) * area.w + static_cast<size_t>(left - area.x)) * 4;
    for (int x = left; x < right; ++x, in += bytesPerPixel, out += 4) {
      Uint32 value = 0;
      switch (bytesPerPixel) {
        case 1: value = in[0]; break;
        // Bytes are joined low byte first into one value for the masks or SDL_GetRGB.
        case 2: value = Uint32(in[0]) | Uint32(in[1]) << 8; break;
        case 3: value = Uint32(in[0]) | Uint32(in[1]) << 8 | Uint32(in[2]) << 16; break;
        case 4: value = Uint32(in[0]) | Uint32(in[1]) << 8 | Uint32(in[2]) << 16 | Uint32(in[3]) << 24; break;
        default: break;
      }
      if (plain) {
        out[0] = uint8_t((value & format->Rmask) >> format->Rshift);
        out[1] = uint8_t((value & format->Gmask) >> format->Gshift);
        out[2] = uint8_t((value & format->Bmask) >> format->Bshift);
      } else {
        SDL_GetRGB(value, format, &out[0], &out[1], &out[2]);
      }
      // Alpha is always 255, whatever the surface stores.
      out[3] = 255;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void surfaceToRgba(SDL_Surface* surface, uint8_t* rgba, int width, int height) {
  surfaceAreaToRgba(surface, SDL_Rect{0, 0, width, height}, rgba);
}

}  // namespace qm
