/*
 * Tests RecordedFrames with solid grabs in several SDL formats by reading single pixels back from
 * the stored RGBA frames. It covers the cut of the area, black padding where a grab falls short,
 * the size fixed by the first grab, and the limit from time and memory.
 */
#include "gui/recorded_frames.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

SDL_Surface* solid(int width, int height, Uint32 format, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
  return s;
}

std::vector<uint8_t> pixelAt(const RecordedFrames& frames, int i, int x, int y) {
  // In a 4-wide frame, pixel (3, 2) starts at byte (2 * 4 + 3) * 4 = 44.
  const uint8_t* p = frames.frame(i) + (size_t(y) * size_t(frames.width()) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(RecordedFrames, CutsTheAreaThroughEachGrabsFormat) {
  // The 4 x 3 area at (2, 1) lies inside every 8 x 6 grab, and a rate of 1000 keeps the time limit
  // out of the way.
  RecordedFrames frames(SDL_Rect{2, 1, 4, 3}, 1000);
  const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565,
                            SDL_PIXELFORMAT_BGR24};
  for (Uint32 format : formats) {
    SDL_Surface* grab = solid(8, 6, format, 255, 0, 0);
    ASSERT_TRUE(frames.add(grab));
    SDL_FreeSurface(grab);
  }
  EXPECT_EQ(frames.count(), 4);
  EXPECT_EQ(std::pair(frames.width(), frames.height()), std::pair(4, 3));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pixelAt(frames, i, 3, 2), (std::vector<uint8_t>{255, 0, 0, 255})) << i;
  EXPECT_EQ(frames.framePointers().size(), 4u);
  frames.clear();
  EXPECT_EQ(frames.count(), 0);
}

TEST(RecordedFrames, GrabsSmallerThanTheAreaLeaveBlack) {
  RecordedFrames frames(SDL_Rect{0, 0, 6, 4}, 1000);
  SDL_Surface* small = solid(3, 2, SDL_PIXELFORMAT_RGB888, 0, 0, 255);
  ASSERT_TRUE(frames.add(small));
  SDL_FreeSurface(small);
  EXPECT_EQ(pixelAt(frames, 0, 2, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
  // The 3 x 2 grab covers only columns 0 to 2 and rows 0 to 1, so (3, 1) and (5, 3) stay opaque
  // black.
  EXPECT_EQ(pixelAt(frames, 0, 3, 1), (std::vector<uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(pixelAt(frames, 0, 5, 3), (std::vector<uint8_t>{0, 0, 0, 255}));
}

TEST(RecordedFrames, AreaOfNoSizeTakesTheFirstGrabsSize) {
  RecordedFrames frames(SDL_Rect{0, 0, 0, 0}, 1000);
  SDL_Surface* first = solid(5, 4, SDL_PIXELFORMAT_RGB888, 1, 2, 3);
  SDL_Surface* larger = solid(9, 9, SDL_PIXELFORMAT_RGB888, 1, 2, 3);
  ASSERT_TRUE(frames.add(first));
  // The 9 x 9 grab is cut to the 5 x 4 size that the first grab fixed.
  ASSERT_TRUE(frames.add(larger));
  EXPECT_EQ(std::pair(frames.width(), frames.height()), std::pair(5, 4));
  frames.clear();
  ASSERT_TRUE(frames.add(larger));
  EXPECT_EQ(std::pair(frames.width(), frames.height()), std::pair(9, 9));
  SDL_FreeSurface(first);
  SDL_FreeSurface(larger);
}

// In the memory-first case, 2805 bytes / 400 per frame gives 7, since the five spare bytes make no
// eighth frame. In the last case, 4000 x 4000 against 1 byte computes 0 frames, which is raised to
// 1.
TEST(RecordedFrames, LimitIsTenMinutesOrTheMemoryCap) {
  struct Case {
    int width, height, framesPerSecond;
    size_t memory;
    int limit;
  } cases[] = {
      {640, 480, 1000, kRecordingMemoryLimit, int(kRecordingMemoryLimit / (640 * 480 * 4))},
      {10, 10, 2, kRecordingMemoryLimit, 1200},              // ten minutes at 2 frames a second
      {10, 10, 0, kRecordingMemoryLimit, 600},               // no rate counts as 1
      {10, 10, 1000, 10 * 10 * 4 * 7 + 5, 7},               // memory first
      {4000, 4000, 1000, 1, 1},                             // never below one frame
  };
  for (const auto& c : cases) {
    RecordedFrames frames(SDL_Rect{0, 0, c.width, c.height}, c.framesPerSecond);
    frames.setMemoryLimitForTests(c.memory);
    EXPECT_EQ(frames.limit(), c.limit) << c.width << " " << c.framesPerSecond;
  }
  RecordedFrames frames(SDL_Rect{0, 0, 2, 2}, 1000);
  // This leaves room for exactly two 16-byte frames, so the third add is refused.
  frames.setMemoryLimitForTests(2 * 2 * 4 * 2);
  SDL_Surface* grab = solid(2, 2, SDL_PIXELFORMAT_RGB888, 0, 0, 0);
  EXPECT_TRUE(frames.add(grab));
  EXPECT_FALSE(frames.full());
  EXPECT_TRUE(frames.add(grab));
  EXPECT_TRUE(frames.full());
  EXPECT_FALSE(frames.add(grab));
  EXPECT_EQ(frames.count(), 2);
  EXPECT_FALSE(frames.add(nullptr));
  SDL_FreeSurface(grab);
}

}  // namespace
}  // namespace qm
