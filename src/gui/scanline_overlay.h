// The translucent scanline overlay drawn over a whole screen.
//
// overlayTextureCache maps alpha -> width -> height -> texture. It keeps only
// the texture of the latest (renderer, size, alpha): a new window size or
// intensity replaces it, so memory stays at one full-window texture however
// often either changes. The cache owns its texture; call
// releaseOverlayTextures before destroying the renderer it was made with.
// Main thread only.
#pragma once

#include <SDL.h>

#include <unordered_map>

namespace qm {

using OverlayTextureCache = std::unordered_map<int, std::unordered_map<int, std::unordered_map<int, SDL_Texture*>>>;

OverlayTextureCache& overlayTextureCache();

/// Creates the empty cache; called at start-up.
void initOverlayTextureCache();

/// Draws the overlay of width x height at the window's top-left corner:
/// odd pixel rows (27, 27, 27, alpha), even rows transparent. While the
/// renderer has a clip rectangle, only over that rectangle.
void getOverlayTexture(SDL_Renderer* renderer, int width, int height, int alpha);

/// The part of that overlay that lies over `area` (window pixels): exactly
/// the pixels the whole overlay gives there, the rows counted from the
/// window's top. Alpha 0 draws nothing (it would change no pixel).
void drawOverlayOver(SDL_Renderer* renderer, int width, int height, int alpha, const SDL_Rect& area);

/// Destroys the cached texture and empties the cache.
void releaseOverlayTextures();

/// Empties the cache without destroying (for a renderer that is gone).
void forgetOverlayTexturesForTests();

}  // namespace qm
