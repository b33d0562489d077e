/*
 * Checks writeGifAnimation end to end by decoding the file it writes. Three frames must come back
 * in their true colours through the single global palette, with the delay kept. Each refused input
 * must give its own outcome and leave a non-empty detail.
 */
#include "gui/gif_animation.h"

#include <gtest/gtest.h>

#include "support/image_files.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// Repeats the four rgba bytes once per pixel: 8 x 4 pixels give 128 bytes.
std::vector<uint8_t> solidFrame(int width, int height, std::vector<uint8_t> rgba) {
  std::vector<uint8_t> frame;
  for (int i = 0; i < width * height; ++i) frame.insert(frame.end(), rgba.begin(), rgba.end());
  return frame;
}

TEST(GifAnimation, FramesShareOnePaletteInTrueColours) {
  qmtest::TempDir dir;
  auto red = solidFrame(8, 4, {255, 0, 0, 255});
  auto blue = solidFrame(8, 4, {0, 0, 255, 255});
  auto mixed = red;
  // 16 bytes are four RGBA pixels, (0, 0) to (3, 0) of the first row.
  std::copy(blue.begin(), blue.begin() + 16, mixed.begin());  // first four pixels blue
  std::string detail;
  std::string path = dir.file("a.gif");
  ASSERT_EQ(writeGifAnimation({red.data(), blue.data(), mixed.data()}, 8, 4, 7, path, detail), GifOutcome::Written)
      << detail;
  auto gif = qmtest::decodeGif(qmtest::readBytes(path));
  ASSERT_TRUE(gif.valid) << gif.error;
  ASSERT_EQ(gif.images.size(), 3u);
  auto colour = [&](size_t i, int x, int y) {
    // gif.frames holds each whole decoded frame as indices, looked up here in the global palette;
    // 8 is the frame width used to find the pixel.
    const uint8_t* c = &gif.globalPalette[3 * gif.frames[i][size_t(y * 8 + x)]];
    return std::vector<int>{c[0], c[1], c[2]};
  };
  EXPECT_EQ(colour(0, 0, 0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(colour(1, 7, 3), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(colour(2, 3, 0), (std::vector<int>{0, 0, 255}));
  // (4, 0) is the first pixel past the blue run, so it stays red in the same frame.
  EXPECT_EQ(colour(2, 4, 0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(gif.images[1].delay, 7);
}

TEST(GifAnimation, FailuresSayWhich) {
  qmtest::TempDir dir;
  auto frame = solidFrame(2, 2, {1, 2, 3, 255});
  struct Case {
    const char* what;
    std::vector<const uint8_t*> frames;
    int width, height;
    std::string path;
    GifOutcome outcome;
  } cases[] = {
      {"no frames", {}, 2, 2, dir.file("a.gif"), GifOutcome::QuantizationFailed},
      {"no width", {frame.data()}, 0, 2, dir.file("a.gif"), GifOutcome::QuantizationFailed},
      {"no folder", {frame.data()}, 2, 2, dir.file("none/a.gif"), GifOutcome::WriteFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string detail, path = c.path;
    // Empty frames and zero width fail before anything is written; the missing folder fails only
    // when the file is made.
    EXPECT_EQ(writeGifAnimation(c.frames, c.width, c.height, 0, path, detail), c.outcome);
    EXPECT_FALSE(detail.empty());
  }
}

}  // namespace
}  // namespace qm
