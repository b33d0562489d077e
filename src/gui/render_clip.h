// The renderer's clip rectangle, as the toolkit's drawing honours it.
//
// A frame may be drawn over one rectangle only (a static layer's patch): the
// drawing then keeps within the clip rectangle, and what cannot reach it is
// not even handed to SDL. Main thread only, as the renderer.
#pragma once

#include <SDL.h>

#include <optional>

namespace qm {

/// The clip rectangle while one is set; nothing otherwise (or for no renderer).
std::optional<SDL_Rect> renderClip(SDL_Renderer* renderer);

/// Clears the frame to the renderer's draw colour: the whole target, or only
/// the clip rectangle while one is set (SDL_RenderClear ignores the clip).
void clearFrame(SDL_Renderer* renderer);

/// Whether drawing over `area` can change a pixel: no clip rectangle is set,
/// or `area` meets it.
bool clipReaches(SDL_Renderer* renderer, const SDL_Rect& area);

}  // namespace qm
