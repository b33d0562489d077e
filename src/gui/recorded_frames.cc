/*
 * Keeps a recording's frames as RGBA byte vectors. The first add() fixes the frame size, from the
 * capture area or from that grab where the area has no size. clear() resets the size, so the next
 * recording takes it anew.
 */
#include "gui/recorded_frames.h"

#include <algorithm>

#include "gui/screen_grab.h"

namespace qm {

// A rate of 0 or below counts as 1, so the time limit never drops to zero.
RecordedFrames::RecordedFrames(const SDL_Rect& area, int framesPerSecond)
    : area_(area), framesPerSecond_(std::max(framesPerSecond, 1)) {}

int RecordedFrames::limit() const {
  const size_t width = static_cast<size_t>(std::max(width_ ? width_ : area_.w, 1));
  const size_t height = static_cast<size_t>(std::max(height_ ? height_ : area_.h, 1));
  // For 640 x 480, one frame is 1228800 bytes, so 512 MiB holds 436 frames. Ten minutes at 1000
  // frames a second would allow 600000.
  const size_t byMemory = memoryLimit_ / (width * height * 4);
  const size_t byTime = static_cast<size_t>(kRecordingSecondsLimit) * static_cast<size_t>(framesPerSecond_);
  return static_cast<int>(std::max<size_t>(std::min(byMemory, byTime), 1));
}

bool RecordedFrames::add(SDL_Surface* grab) {
  if (!grab || full()) return false;
  if (frames_.empty()) {
    width_ = area_.w > 0 ? area_.w : grab->w;
    height_ = area_.h > 0 ? area_.h : grab->h;
  }
  std::vector<uint8_t> frame(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  // Where the grab does not reach, the frame stays black and opaque.
  for (size_t i = 3; i < frame.size(); i += 4) frame[i] = 255;
  surfaceAreaToRgba(grab, SDL_Rect{area_.x, area_.y, width_, height_}, frame.data());
  frames_.push_back(std::move(frame));
  return true;
}

void RecordedFrames::clear() {
  frames_.clear();
  frames_.shrink_to_fit();
  width_ = height_ = 0;
}

std::vector<const uint8_t*> RecordedFrames::framePointers() const {
  std::vector<const uint8_t*> pointers;
  for (const auto& frame : frames_) pointers.push_back(frame.data());
  return pointers;
}

}  // namespace qm
