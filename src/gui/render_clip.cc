/*
 * Reads the renderer's clip rectangle, so a frame can be cleared only within it and drawing that
 * cannot reach it can be skipped.
 */
#include "gui/render_clip.h"

namespace qm {

std::optional<SDL_Rect> renderClip(SDL_Renderer* renderer) {
  if (renderer == nullptr || SDL_RenderIsClipEnabled(renderer) != SDL_TRUE) return std::nullopt;
  SDL_Rect clip{0, 0, 0, 0};
  SDL_RenderGetClipRect(renderer, &clip);
  return clip;
}

void clearFrame(SDL_Renderer* renderer) {
  const std::optional<SDL_Rect> clip = renderClip(renderer);
  if (!clip) {
    SDL_RenderClear(renderer);
    return;
  }
  // The caller's blend mode is saved and restored around the fill, so clearFrame leaves the
  // renderer's state as it found it.
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer, &mode);
  // As a clear: the colour replaces the pixels.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer, &*clip);
  SDL_SetRenderDrawBlendMode(renderer, mode);
}

bool clipReaches(SDL_Renderer* renderer, const SDL_Rect& area) {
  const std::optional<SDL_Rect> clip = renderClip(renderer);
  // SDL_HasIntersection treats edges as exclusive, so a clip that only abuts the area does not
  // reach it.
  return !clip || SDL_HasIntersection(&*clip, &area) == SDL_TRUE;
}

}  // namespace qm
