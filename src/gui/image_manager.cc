#include "gui/image_manager.h"

#include <SDL_image.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "util/control_characters.h"
#include "util/files.h"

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

// The picture at `path`, or null and in `why` the reason a teacher can act
// on: the system's (no such file, a folder, no permission) or that the file
// is no picture. The file is read here, not by SDL_image, so that the
// system's reason is known.
SDL_Surface* loadPicture(const std::string& path, std::string& why) {
  std::string bytes;
  FileDemands demands;
  demands.maxBytes = INT_MAX;  // what a memory stream can hold
  const FileCheck check = readFileChecked(path, bytes, demands);
  switch (check.state) {
    case FileCheck::State::kRead:
      break;
    case FileCheck::State::kNotRegular:
      why = "it isn't a regular file";
      return nullptr;
    case FileCheck::State::kTooLarge:
      why = std::strerror(EFBIG);
      return nullptr;
    case FileCheck::State::kMissing:
    case FileCheck::State::kUnreadable:
    case FileCheck::State::kOtherOwner:
    case FileCheck::State::kWritableByOthers:
      why = std::strerror(check.error);
      return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* picture = stream != nullptr ? IMG_Load_RW(stream, 1) : nullptr;
  if (picture == nullptr) why = "it isn't a picture";
  return picture;
}

std::string readErrorLine(const std::string& shownPath, const std::string& why) {
  return "(Failed to read the image " + shownPath + " from disk: " + why + "...)\n";
}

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
    std::string why;
    SDL_Surface* loaded = loadPicture(path, why);
    if (loaded == nullptr) {
      const std::string shown = escapeControlCharacters(path);
      std::printf("Error loading the image %s! Error: %s\n", shown.c_str(), why.c_str());
      errorText = readErrorLine(shown, why);
      return;
    }
    // ARGB keeps the picture's transparency, which the window's own format
    // (without alpha) would drop.
    picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    imageCache()[path] = picture;
    if (picture == nullptr) {
      const std::string shown = escapeControlCharacters(path);
      std::printf("Unable to optimize image %s! To get the error, debug at ImageManager...\n", shown.c_str());
      errorText = "(Failed to read the image " + shown + " from disk...)\n";
      return;
    }
  }

  SDL_Renderer* renderer = window != nullptr ? window->renderer : nullptr;
  *texture = SDL_CreateTextureFromSurface(renderer, picture);
  if (*texture == nullptr) {
    errorText = "(Failed to read the image " + escapeControlCharacters(path) + " from disk...)\n";
    return;
  }
  SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_BLEND);
  if (source != nullptr) *source = SDL_Rect{0, 0, picture->w, picture->h};
}

std::string pictureReadError(const std::string& path) {
  if (path.empty()) return {};
  const auto cached = imageCache().find(path);
  if (cached != imageCache().end() && cached->second != nullptr) return {};
  std::string why;
  SDL_Surface* picture = loadPicture(path, why);
  if (picture == nullptr) return readErrorLine(escapeControlCharacters(path), why);
  SDL_FreeSurface(picture);
  return {};
}

ImageManager* getImageManager() {
  static ImageManager* instance = nullptr;
  if (instance == nullptr) instance = new ImageManager();
  return instance;
}

}  // namespace qm
