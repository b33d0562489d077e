// The program's PNG encoder over libpng: a window image as a true-colour PNG,
// and a palette image (the 256-colour still) as an indexed PNG.
//
// Both encode into memory and leave writing the file to the caller, who then
// knows whether encoding or writing failed. libpng's errors are caught inside
// the encoder and come back as an error text; nothing is thrown. Any thread,
// as long as each call has its own buffers.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct PaletteColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

/// Encodes the surface as an 8-bit-per-channel PNG: RGBA (colour type 6) when
/// its format has an alpha mask, else RGB (colour type 2). Each pixel is read
/// through the surface's own format, so any layout gives the true colours.
/// On failure `png` is empty and `errorText` says why.
bool encodeSurfacePng(SDL_Surface* surface, std::vector<uint8_t>& png, std::string& errorText);

/// Encodes width x height palette indices (one byte each, row by row) as an
/// indexed PNG (colour type 3, bit depth 8) with `count` (1 to 256) palette
/// entries. A transparency chunk is written only when some entry is not
/// opaque. Every index must be below `count`.
bool encodePalettePng(const uint8_t* indices, int width, int height, const PaletteColor* palette,
                      int count, std::vector<uint8_t>& png, std::string& errorText);

}  // namespace qm
