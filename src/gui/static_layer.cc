#include "gui/static_layer.h"

#include <atomic>
#include <optional>

#include "gui/render_clip.h"

namespace qm {

namespace {

std::atomic<uint64_t>& resetCount() {
  static std::atomic<uint64_t> count{0};
  return count;
}

// SDL may report the loss from whichever thread pushes the event.
int SDLCALL countRenderResets(void* /*unused*/, SDL_Event* event) {
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) ++resetCount();
  return 0;
}

// SDL forgets its event watches when it quits, so the watch is set again
// (never twice) with every texture a layer makes.
void watchRenderResets() {
  SDL_DelEventWatch(countRenderResets, nullptr);
  SDL_AddEventWatch(countRenderResets, nullptr);
}

// The window's own format where the renderer can draw into it: the copy to
// the window is then a plain copy, and blending gives the window's values.
uint32_t layerFormat(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const uint32_t windowFormat =
      window != nullptr ? SDL_GetWindowPixelFormat(window) : static_cast<uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
  for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
    if (info.texture_formats[i] == windowFormat) return windowFormat;
  }
  return info.num_texture_formats > 0 ? info.texture_formats[0] : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888);
}

void appendBytes(std::string& bytes, const void* data, size_t size) {
  bytes.append(static_cast<const char*>(data), size);
}

}  // namespace

LayerKey& LayerKey::add(std::string_view text) {
  add(static_cast<int64_t>(text.size()));
  bytes_.append(text);
  return *this;
}

LayerKey& LayerKey::add(int64_t value) {
  appendBytes(bytes_, &value, sizeof value);
  return *this;
}

LayerKey& LayerKey::add(const SDL_Rect& rect) {
  for (const int value : {rect.x, rect.y, rect.w, rect.h}) add(static_cast<int64_t>(value));
  return *this;
}

LayerKey& LayerKey::add(const SDL_Color& colour) {
  const uint8_t bytes[4] = {colour.r, colour.g, colour.b, colour.a};
  appendBytes(bytes_, bytes, sizeof bytes);
  return *this;
}

LayerKey& LayerKey::addRegion(const SDL_Rect& rect, std::string_view bytes) {
  regions_.push_back(Region{rect, std::string(bytes)});
  return *this;
}

bool LayerKey::operator==(const LayerKey& other) const {
  if (bytes_ != other.bytes_ || regions_.size() != other.regions_.size()) return false;
  for (size_t i = 0; i < regions_.size(); ++i) {
    const Region& mine = regions_[i];
    const Region& theirs = other.regions_[i];
    if (SDL_RectEquals(&mine.rect, &theirs.rect) != SDL_TRUE || mine.bytes != theirs.bytes) return false;
  }
  return true;
}

bool LayerKey::onlyRegionsDiffer(const LayerKey& other, std::vector<SDL_Rect>& changed) const {
  if (bytes_ != other.bytes_ || regions_.size() != other.regions_.size()) return false;
  for (size_t i = 0; i < regions_.size(); ++i) {
    if (SDL_RectEquals(&regions_[i].rect, &other.regions_[i].rect) != SDL_TRUE) return false;
  }
  changed.clear();
  for (size_t i = 0; i < regions_.size(); ++i) {
    if (regions_[i].bytes != other.regions_[i].bytes) changed.push_back(regions_[i].rect);
  }
  return true;
}

StaticLayer::~StaticLayer() { release(); }

void StaticLayer::release() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  valid_ = false;
  key_.clear();
}

bool StaticLayer::ensureTexture(SDL_Renderer* renderer, int width, int height) {
  if (resetsSeen_ != resetCount()) {
    release();
    resetsSeen_ = resetCount();
  }
  if (renderer != renderer_) {
    // The texture went with its renderer (or will): never touch it again.
    texture_ = nullptr;
    valid_ = false;
    refused_ = false;
    renderer_ = renderer;
  }
  if (width != width_ || height != height_) {
    release();
    refused_ = false;
    width_ = width;
    height_ = height;
  }
  if (refused_) return false;
  if (texture_ != nullptr) return true;
  watchRenderResets();
  texture_ = SDL_CreateTexture(renderer, layerFormat(renderer), SDL_TEXTUREACCESS_TARGET, width, height);
  if (texture_ == nullptr) {
    refused_ = true;
    return false;
  }
  // The layer replaces the window's pixels; it is not blended over them.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  valid_ = false;
  return true;
}

bool StaticLayer::rebuild(SDL_Renderer* renderer, const LayerKey& key, const std::function<void(bool moving)>& draw,
                          const std::vector<SDL_Rect>* rects) {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  if (SDL_SetRenderTarget(renderer, texture_) != 0) {
    release();
    refused_ = true;
    return false;
  }
  // A texture target starts without a clip rectangle; the window's comes
  // back with the window as target.
  if (rects == nullptr) {
    draw(false);
  } else {
    const SDL_Rect whole{0, 0, width_, height_};
    for (const SDL_Rect& rect : *rects) {
      SDL_Rect part{0, 0, 0, 0};
      if (SDL_IntersectRect(&whole, &rect, &part) == SDL_FALSE) continue;
      SDL_RenderSetClipRect(renderer, &part);
      draw(false);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    ++regionRebuilds_;
  }
  SDL_SetRenderTarget(renderer, previous);
  key_ = key;
  valid_ = true;
  ++rebuilds_;
  return true;
}

void StaticLayer::drawFrame(SDL_Renderer* renderer, int width, int height, const LayerKey& key,
                            const std::vector<SDL_Rect>& moving, const std::function<void(bool moving)>& draw,
                            bool targetShowsLastFrame) {
  const bool lastCached = lastFrameCached_;
  lastFrameCached_ = false;
  lastFrameCopiedChangesOnly_ = false;
  const bool usable = enabled && renderer != nullptr && width > 0 && height > 0 &&
                      SDL_RenderTargetSupported(renderer) == SDL_TRUE && ensureTexture(renderer, width, height);
  bool ready = usable && valid_ && key_ == key;
  bool regionsOnly = false;
  // A texture made or drawn whole since the last frame: the target shows
  // nothing of it yet.
  bool wholeCopy = !ready;
  if (usable && !ready) {
    // Only some regions changed: only they are drawn again.
    regionsOnly = valid_ && key.onlyRegionsDiffer(key_, changed_);
    wholeCopy = !regionsOnly;
    ready = rebuild(renderer, key, draw, regionsOnly ? &changed_ : nullptr);
  }
  if (!ready) {
    draw(true);
    lastMoving_.clear();
    return;
  }
  const SDL_Rect whole{0, 0, width, height};
  const std::optional<SDL_Rect> clip = renderClip(renderer);
  if (targetShowsLastFrame && lastCached && !wholeCopy) {
    // The target shows the last frame: the still part where its moving
    // parts were and where regions were drawn again (this frame's moving
    // parts are drawn whole over their rectangles below).
    for (const std::vector<SDL_Rect>* rects : {&lastMoving_, regionsOnly ? &changed_ : nullptr}) {
      if (rects == nullptr) continue;
      for (const SDL_Rect& rect : *rects) {
        SDL_Rect part{0, 0, 0, 0};
        if (SDL_IntersectRect(&whole, &rect, &part) == SDL_TRUE) SDL_RenderCopy(renderer, texture_, &part, &part);
      }
    }
    lastFrameCopiedChangesOnly_ = true;
  } else {
    SDL_RenderCopy(renderer, texture_, &whole, &whole);
  }

  lastMoving_.clear();
  for (const SDL_Rect& rect : moving) {
    SDL_Rect patch{0, 0, 0, 0};
    if (SDL_IntersectRect(&whole, &rect, &patch) == SDL_FALSE) continue;
    SDL_RenderSetClipRect(renderer, &patch);
    draw(true);
    lastMoving_.push_back(patch);
  }
  SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr);
  lastFrameCached_ = true;
}

uint64_t renderTargetResets() { return resetCount(); }

}  // namespace qm
