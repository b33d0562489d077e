#include "gui/scanline_overlay.h"

#include <cstdint>

#include "gui/render_clip.h"

namespace qm {

namespace {

/// The renderer the cached texture belongs to.
SDL_Renderer*& overlayRenderer() {
  static SDL_Renderer* renderer = nullptr;
  return renderer;
}

/// Empties the cache without destroying its texture.
void dropCache() {
  overlayTextureCache().clear();
  overlayRenderer() = nullptr;
}

SDL_Texture* makeOverlay(SDL_Renderer* renderer, int width, int height, int alpha) {
  SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 32, 0xff, 0xff00, 0xff0000, 0xff000000);
  if (surface == nullptr) return nullptr;
  SDL_FillRect(surface, nullptr, 0);
  const uint32_t line = SDL_MapRGBA(surface->format, 27, 27, 27, static_cast<uint8_t>(alpha & 0xFF));
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 1; y < height; y += 2) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < width; ++x) row[x] = line;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  return texture;
}

}  // namespace

OverlayTextureCache& overlayTextureCache() {
  static OverlayTextureCache cache;
  return cache;
}

void initOverlayTextureCache() { overlayTextureCache().clear(); }

void releaseOverlayTextures() {
  for (auto& [alpha, byWidth] : overlayTextureCache()) {
    for (auto& [width, byHeight] : byWidth) {
      for (auto& [height, texture] : byHeight) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
      }
    }
  }
  dropCache();
}

void forgetOverlayTexturesForTests() { dropCache(); }

void getOverlayTexture(SDL_Renderer* renderer, int width, int height, int alpha) {
  // Inside a clip rectangle only that part of the window can change.
  drawOverlayOver(renderer, width, height, alpha, renderClip(renderer).value_or(SDL_Rect{0, 0, width, height}));
}

void drawOverlayOver(SDL_Renderer* renderer, int width, int height, int alpha, const SDL_Rect& area) {
  if (renderer == nullptr || width <= 0 || height <= 0) return;
  // Rows of alpha 0 change no pixel.
  if ((alpha & 0xFF) == 0) return;
  const SDL_Rect whole{0, 0, width, height};
  SDL_Rect part{0, 0, 0, 0};
  if (SDL_IntersectRect(&whole, &area, &part) == SDL_FALSE) return;
  OverlayTextureCache& cache = overlayTextureCache();
  SDL_Texture* texture = nullptr;
  if (overlayRenderer() == renderer) {
    const auto a = cache.find(alpha);
    if (a != cache.end()) {
      const auto w = a->second.find(width);
      if (w != a->second.end()) {
        const auto h = w->second.find(height);
        if (h != w->second.end()) texture = h->second;
      }
    }
  }
  if (texture == nullptr) {
    // Only the current size and intensity are kept.
    if (overlayRenderer() == renderer) {
      releaseOverlayTextures();
    } else {
      // Another renderer's texture may be gone with its renderer: never touch it.
      dropCache();
    }
    texture = makeOverlay(renderer, width, height, alpha);
    if (texture == nullptr) return;
    cache[alpha][width][height] = texture;
    overlayRenderer() = renderer;
  }
  // The same part of the texture as of the window, so that the rows keep
  // their parity: the pixels are those of the whole overlay.
  SDL_RenderCopy(renderer, texture, &part, &part);
}

}  // namespace qm
