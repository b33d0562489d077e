#include "gui/image_manager.h"

#include <SDL_image.h>

#include <cstdio>

namespace qm {

namespace {

// The cache itself, which frees its pictures when it goes at exit.
struct SurfaceCache {
  std::unordered_map<std::string, SDL_Surface*> surfaces;
  ~SurfaceCache() {
    for (auto& [path, surface] : surfaces) {
      if (surface != nullptr) SDL_FreeSurface(surface);
    }
  }
};

}  // namespace

std::unordered_map<std::string, SDL_Surface*>& imageCache() {
  static SurfaceCache cache;
  return cache.surfaces;
}

void resetImageCacheForTests() {
  for (auto& [path, surface] : imageCache()) {
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
  imageCache().clear();
}

void ImageManager::load(GuiWindow* window, const std::string& path, SDL_Texture** texture, SDL_Rect* source,
                        std::string& errorText) {
  if (path.empty() || texture == nullptr || *texture != nullptr) return;

  SDL_Surface* picture = nullptr;
  const auto cached = imageCache().find(path);
  if (cached != imageCache().end() && cached->second != nullptr) {
    picture = cached->second;
  } else {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
      std::printf("Error loading the image %s! Error: %s\n", path.c_str(),
                  "Debug on ImageManager - Are libpng/zlib installed?");
      errorText = "(Failed to read the image " + path + " from disk...)\n";
      return;
    }
    // ARGB keeps the picture's transparency, which the window's own format
    // (without alpha) would drop.
    picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    imageCache()[path] = picture;
    if (picture == nullptr) {
      std::printf("Unable to optimize image %s! To get the error, debug at ImageManager...\n", path.c_str());
      errorText = "(Failed to read the image " + path + " from disk...)\n";
      return;
    }
  }

  SDL_Renderer* renderer = window != nullptr ? window->renderer : nullptr;
  *texture = SDL_CreateTextureFromSurface(renderer, picture);
  if (*texture == nullptr) {
    errorText = "(Failed to read the image " + path + " from disk...)\n";
    return;
  }
  SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_BLEND);
  if (source != nullptr) *source = SDL_Rect{0, 0, picture->w, picture->h};
}

ImageManager* getImageManager() {
  static ImageManager* instance = nullptr;
  if (instance == nullptr) instance = new ImageManager();
  return instance;
}

}  // namespace qm
