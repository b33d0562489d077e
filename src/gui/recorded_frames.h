// RecordedFrames: the frames of one running GIF recording, each the capture
// area of a grabbed window image kept as RGBA bytes.
//
// The area is cut from every grab within the grab's own bounds (parts outside
// it stay black), so a window that shrank or grew since the recording began
// never leads to a read outside the grabbed pixels. A recording holds at most
// limit() frames: at most ten minutes at the frame rate, and never more than
// kRecordingMemoryLimit bytes of pixels. Main thread only.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

inline constexpr size_t kRecordingMemoryLimit = size_t(512) << 20;
inline constexpr int kRecordingSecondsLimit = 600;

class RecordedFrames {
 public:
  /// `area`: the capture area in window pixels; a width or height of 0 stands
  /// for the first grab's own width or height.
  RecordedFrames(const SDL_Rect& area, int framesPerSecond);

  /// Adds the capture area of `grab`. False, adding nothing, when the
  /// recording is already at its limit.
  bool add(SDL_Surface* grab);
  /// Forgets every frame and frees their memory.
  void clear();

  int count() const { return static_cast<int>(frames_.size()); }
  bool full() const { return count() >= limit(); }
  /// Frames a recording may hold, for frames of the current size (of the
  /// capture area as far as it is known before the first frame).
  int limit() const;
  /// Size of every frame: fixed by the first frame of a recording.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Frame i: width() x height() pixels of 4 bytes, row by row.
  const uint8_t* frame(int i) const { return frames_[static_cast<size_t>(i)].data(); }
  std::vector<const uint8_t*> framePointers() const;

  /// Replaces the memory limit (tests only).
  void setMemoryLimitForTests(size_t bytes) { memoryLimit_ = bytes; }

 private:
  SDL_Rect area_;
  int framesPerSecond_;
  size_t memoryLimit_ = kRecordingMemoryLimit;
  int width_ = 0, height_ = 0;
  std::vector<std::vector<uint8_t>> frames_;
};

}  // namespace qm
