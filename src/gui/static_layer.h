// The still part of a frame, kept in a texture.
//
// Most of what a screen draws is the same from one frame to the next; only a
// few small things move by themselves (the text box's caret, a hover
// highlight). A StaticLayer keeps the still part in a render-target texture
// and draws it again only when what it depends on (its key) changes. Each
// frame then copies it to the window once and draws the moving parts'
// rectangles: every such patch is drawn by the screen's own drawing code,
// clipped to the rectangle, from the clear up to the scanline overlay, so
// that the frame is pixel for pixel the frame drawn directly. A key may name
// regions of the still part that change on their own (the lines of a text
// being typed): when only some of those change, only their rectangles are
// drawn again into the texture, clipped the same way.
//
// The screen's drawing code is one function of a bool `moving`: false draws
// the still part only, true draws everything. Both must make the same calls
// in the same order apart from the moving parts, start with clearFrame and
// keep within the renderer's clip rectangle (render_clip.h; the toolkit's
// labels, text area, overlay and fills do; SDL's own drawing does,
// SDL_RenderClear aside). SDL's software renderer does not give a scaled
// texture copy the same pixels when it is clipped: skip such a copy where
// clipReaches says no, and keep moving parts and regions off scaled images.
// The key must hold everything the still part shows that can change (texts,
// layout, colours, the window's size, the scanline switch and intensity...).
//
// Without render-target support, after the renderer lost its targets' content
// or when the layer is switched off, the frame is simply drawn directly. The
// layer owns its texture: destroy it (or release it) before the renderer.
// Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// What a still part depends on, as bytes compared whole (never a hash, so
/// that two different keys can never pass for one): the bytes of the whole,
/// and those of regions that can change on their own.
class LayerKey {
 public:
  /// A part of the still frame that changes on its own: everything the still
  /// part draws from `bytes` lies inside `rect`, and nothing drawn outside
  /// `rect` depends on them.
  struct Region {
    SDL_Rect rect{0, 0, 0, 0};
    std::string bytes;
  };

  void clear() {
    bytes_.clear();
    regions_.clear();
  }
  LayerKey& add(std::string_view text);
  LayerKey& add(int64_t value);
  LayerKey& add(const SDL_Rect& rect);
  LayerKey& add(const SDL_Color& colour);
  /// Adds a region (see Region); its bytes are compared on their own.
  LayerKey& addRegion(const SDL_Rect& rect, std::string_view bytes);

  /// The bytes of the whole, without the regions'.
  const std::string& bytes() const { return bytes_; }
  const std::vector<Region>& regions() const { return regions_; }

  /// The whole and every region alike.
  bool operator==(const LayerKey& other) const;
  /// Only regions differ (the same rectangles in the same order, the whole
  /// alike): `changed` receives the rectangles whose bytes differ. False,
  /// with `changed` untouched, when anything else differs.
  bool onlyRegionsDiffer(const LayerKey& other, std::vector<SDL_Rect>& changed) const;

 private:
  std::string bytes_;
  std::vector<Region> regions_;
};

class StaticLayer {
 public:
  StaticLayer() = default;
  ~StaticLayer();
  StaticLayer(const StaticLayer&) = delete;
  StaticLayer& operator=(const StaticLayer&) = delete;

  /// Draws one frame of width x height: the still part from the texture
  /// (drawn into it first when the key, the size or the renderer changed;
  /// when only regions of the key changed, `draw(false)` clipped to each of
  /// their rectangles), then `draw(true)` clipped to each rectangle of
  /// `moving` (window pixels; overlapping ones are fine). Directly,
  /// `draw(true)` once, when the layer cannot be used. With
  /// `targetShowsLastFrame` (nothing has drawn over the frame this layer drew
  /// last, and the renderer keeps its target between presents, as SDL's
  /// software renderer does), only what can differ from that frame is copied
  /// from the texture: the rectangles of its moving parts and of the regions
  /// drawn again, not the whole window. Leaves the renderer's target and
  /// clip rectangle as they were.
  void drawFrame(SDL_Renderer* renderer, int width, int height, const LayerKey& key,
                 const std::vector<SDL_Rect>& moving, const std::function<void(bool moving)>& draw,
                 bool targetShowsLastFrame = false);

  /// Destroys the texture; the next frame makes a new one.
  void release();

  /// Frames go through the texture (on by default). Off, every frame is
  /// drawn directly: tests compare the two.
  bool enabled = true;

  /// How often the still part has been drawn into the texture, whole or
  /// over the regions that changed.
  uint64_t rebuilds() const { return rebuilds_; }
  /// How many of those drew only regions.
  uint64_t regionRebuilds() const { return regionRebuilds_; }
  /// Whether the last frame went through the texture (not drawn directly).
  bool lastFrameCached() const { return lastFrameCached_; }
  /// Whether the last frame copied only what changed to the target.
  bool lastFrameCopiedChangesOnly() const { return lastFrameCopiedChangesOnly_; }

 private:
  /// A texture of the window's size for the renderer, or false.
  bool ensureTexture(SDL_Renderer* renderer, int width, int height);
  /// Draws the still part into the texture: whole, or only inside `rects`
  /// when given.
  bool rebuild(SDL_Renderer* renderer, const LayerKey& key, const std::function<void(bool moving)>& draw,
               const std::vector<SDL_Rect>* rects = nullptr);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  /// The key of the texture's content; empty with valid_ false when none.
  LayerKey key_;
  bool valid_ = false;
  /// The renderer refused this texture as a target: draw directly until the
  /// size or the renderer changes.
  bool refused_ = false;
  uint64_t resetsSeen_ = 0;
  uint64_t rebuilds_ = 0;
  uint64_t regionRebuilds_ = 0;
  bool lastFrameCached_ = false;
  bool lastFrameCopiedChangesOnly_ = false;
  /// Scratch: the rectangles of the regions that changed.
  std::vector<SDL_Rect> changed_;
  /// The moving parts' rectangles of the last frame, as drawn.
  std::vector<SDL_Rect> lastMoving_;
};

/// How many times SDL has reported render targets or the render device lost
/// since the first layer was made (their content then has to be drawn again).
uint64_t renderTargetResets();

}  // namespace qm
