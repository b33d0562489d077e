// Question images, loaded from disk once per path and kept as surfaces.
//
// imageCache maps an image path (exactly as given) to the decoded picture in
// 32-bit ARGB, alpha kept; it only grows and its surfaces live until exit
// (or resetImageCacheForTests). ImageManager::load makes a texture from the
// cached surface; the caller owns that texture. Load failures are always
// printed on standard output. Main thread only.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "gui/gui_window.h"

namespace qm {

/// Image path -> decoded picture; null for a path whose conversion failed
/// (it is tried again on the next load).
std::unordered_map<std::string, SDL_Surface*>& imageCache();

/// Frees every cached surface and empties the cache (tests only).
void resetImageCacheForTests();

class ImageManager {
 public:
  /// Does nothing when path is empty or *texture is already set. Otherwise
  /// *texture becomes a new texture of the picture (owned by the caller) and
  /// *source (0, 0, width, height); on failure *texture stays null and
  /// errorText is set.
  void load(GuiWindow* window, const std::string& path, SDL_Texture** texture, SDL_Rect* source,
            std::string& errorText);
};

/// Why the picture at `path` cannot be shown, as the question pages and the
/// reports say it: "(Failed to read the image <path> from disk: <reason>...)"
/// and a line break; empty for an empty path and for a picture that reads.
/// Prints nothing and needs no window: a front end that shows no pictures
/// still names one that is broken.
std::string pictureReadError(const std::string& path);

/// The process-wide image manager, made on first use and never destroyed.
ImageManager* getImageManager();

}  // namespace qm
