// The recorder half of ScreenCapture, driven as a screen drives it: one
// recordAnimation call per frame, the chord pressed and released in between.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/capture_state.h"
#include "gui/screen_capture.h"
#include "support/capture_fixture.h"
#include "support/image_files.h"

namespace qm {
namespace {

using qmtest::decodeGif;
using qmtest::readBytes;

// The name stopRecording builds from the fixture's clock reading, which these tests do not change
// except where setClock is called.
const std::string kAnimation = "ScreenAnimation_2023-11-14_221320.gif";
// The key pressed together with kLeftCtrl as the recording chord in these tests.
constexpr int kI = 12;

class AnimationRecorderTest : public qmtest::CaptureTest {
 protected:
  // The screens' values: 1000 calls and 1000 frames a second.
  ScreenCapture make(bool verbose, int32_t framesPerSecond = 1000) {
    return ScreenCapture(gui.loop(), renderer(), window(), 1000, kWidth, kHeight, kWidth, kHeight,
                         framesPerSecond, verbose, clocks);
  }
  // Press and release the chord over two calls.
  void toggle(ScreenCapture& capture) {
    // The press call only sets togglePending; the release call then starts or stops. When a
    // recording runs, both calls also take a frame first.
    press({kLeftCtrl, kI});
    capture.recordAnimation();
    release({kLeftCtrl, kI});
    capture.recordAnimation();
  }
  static std::vector<std::string> take(ScreenCapture& capture) {
    std::vector<std::string> messages;
    capture.flushMessages(messages);
    return messages;
  }
  // The colour of pixel (x, y) of image i, as 0xRRGGBB.
  static uint32_t colour(const qmtest::GifFile& gif, size_t i, int x, int y) {
    // Each frame holds palette indices, row by row; index times 3 finds the red, green and blue
    // bytes in globalPalette.
    const uint8_t* c = &gif.globalPalette[3 * gif.frames[i][size_t(y * gif.width + x)]];
    return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  }
};

TEST_F(AnimationRecorderTest, ChordStartsAndStopsARecording) {
  ScreenCapture capture = make(true);
  fill(255, 0, 0);
  press({kLeftCtrl, kI});
  // Three held calls in a row still leave the recording off, because the toggle waits for the
  // release.
  for (int i = 0; i < 3; ++i) capture.recordAnimation();
  EXPECT_FALSE(capture.recording);  // not while held
  EXPECT_TRUE(capture.togglePending);
  // Releasing only the second key is enough, since the chord is no longer fully down.
  release({kI});
  capture.recordAnimation();
  EXPECT_TRUE(capture.recording);
  EXPECT_EQ(take(capture), std::vector<std::string>{"Started saving a GIF animation..."});

  fill(0, 0, 255);
  capture.recordAnimation();  // one frame per call
  fill(0, 255, 0);
  toggle(capture);            // two more: the chord's calls take frames too
  EXPECT_FALSE(capture.recording);
  EXPECT_EQ(files(), std::vector<std::string>{kAnimation});
  EXPECT_EQ(take(capture), (std::vector<std::string>{
                               "Saving frame #1", "Saving frame #2", "Saving frame #3",
                               "Stopped saving a GIF animation...", "3 frames saved...",
                               "0.003000 seconds saved...", "GIF saved at file: " + kAnimation + "..."}));

  auto gif = decodeGif(readBytes(kAnimation));
  ASSERT_TRUE(gif.valid) << gif.error;
  EXPECT_TRUE(gif.loops);
  EXPECT_EQ(std::pair(gif.width, gif.height), std::pair(kWidth, kHeight));
  ASSERT_EQ(gif.images.size(), 3u);
  // True colours whatever the window's byte order; no delay with the screens' rate.
  EXPECT_EQ(colour(gif, 0, 5, 5), 0x0000FFu);
  EXPECT_EQ(colour(gif, 1, 5, 5), 0x00FF00u);
  EXPECT_EQ(colour(gif, 2, kWidth - 1, kHeight - 1), 0x00FF00u);
  for (const auto& image : gif.images) EXPECT_FALSE(image.hasControlExtension);
  // The third frame repeats the second.
  EXPECT_EQ(std::vector<int>({gif.images[2].left, gif.images[2].top, gif.images[2].width, gif.images[2].height}),
            std::vector<int>({0, 0, 1, 1}));
}

TEST_F(AnimationRecorderTest, OneFrameRecordingIsOneWholeImage) {
  // The first toggle's release starts the recording with the counter at 0. In the second toggle,
  // the press call brings it to 1 and the release call to 2, which takes the only frame just
  // before stopping.
  ScreenCapture capture = make(false, 500);  // a frame every second call
  toggle(capture);
  fill(40, 80, 120);
  toggle(capture);
  EXPECT_EQ(capture.recordedFrameCount, 1);
  auto gif = decodeGif(readBytes(kAnimation));
  ASSERT_TRUE(gif.valid) << gif.error;
  ASSERT_EQ(gif.images.size(), 1u);
  EXPECT_EQ(std::vector<int>({gif.images[0].left, gif.images[0].top, gif.images[0].width, gif.images[0].height}),
            std::vector<int>({0, 0, kWidth, kHeight}));
  // 40, 80 and 120 written as 0xRRGGBB.
  EXPECT_EQ(colour(gif, 0, 0, 0), 0x285078u);
}

TEST_F(AnimationRecorderTest, HundredTwentyFramesAtTheScreensRate) {
  ScreenCapture capture = make(true);
  toggle(capture);
  // These 118 calls plus the two of the stopping toggle make 120 frames.
  for (int i = 0; i < 118; ++i) {
    fill(uint8_t(i), uint8_t(2 * i), 0);
    capture.recordAnimation();
  }
  toggle(capture);
  auto messages = take(capture);
  // One start message, 120 "Saving frame" lines and four closing lines.
  ASSERT_EQ(messages.size(), 1u + 120u + 4u);
  EXPECT_EQ(messages[120], "Saving frame #120");
  EXPECT_EQ(std::vector<std::string>(messages.end() - 4, messages.end()),
            (std::vector<std::string>{"Stopped saving a GIF animation...", "120 frames saved...",
                                      "0.120000 seconds saved...", "GIF saved at file: " + kAnimation + "..."}));
  auto gif = decodeGif(readBytes(kAnimation));
  ASSERT_TRUE(gif.valid) << gif.error;
  EXPECT_EQ(gif.images.size(), 120u);
}

TEST_F(AnimationRecorderTest, DelayComesFromTheFrameRate) {
  ScreenCapture capture = make(false, 20);  // 50 ms a frame: 5 hundredths
  toggle(capture);
  // The fiftieth call takes the only frame; the stopping toggle's two calls bring the counter only
  // to 2.
  for (int i = 0; i < 50; ++i) capture.recordAnimation();
  toggle(capture);
  auto gif = decodeGif(readBytes(kAnimation));
  ASSERT_TRUE(gif.valid) << gif.error;
  ASSERT_EQ(gif.images.size(), 1u);
  EXPECT_TRUE(gif.images[0].hasControlExtension);
  EXPECT_EQ(gif.images[0].delay, 5);
}

TEST_F(AnimationRecorderTest, SecondRecordingHasItsOwnFramesAndSize) {
  // Capture sizes of 0: each recording takes the size of its first frame.
  ScreenCapture capture(gui.loop(), renderer(), window(), 1000, 0, 0, 0, 0, 1000, false, clocks);
  // The start toggle, then a stop toggle whose press and release calls take the first recording's
  // two frames.
  toggle(capture);
  toggle(capture);
  resize(30, 20);
  // One second later, so the second recording gets a file name of its own.
  setClock(1700000001);
  toggle(capture);
  // Three frames here plus two from the stopping toggle give the five images.
  for (int i = 0; i < 3; ++i) capture.recordAnimation();
  toggle(capture);
  auto first = decodeGif(readBytes(kAnimation));
  auto second = decodeGif(readBytes("ScreenAnimation_2023-11-14_221321.gif"));
  ASSERT_TRUE(first.valid && second.valid);
  EXPECT_EQ(std::tuple(first.width, first.height, first.images.size()), std::tuple(kWidth, kHeight, size_t(2)));
  EXPECT_EQ(std::tuple(second.width, second.height, second.images.size()), std::tuple(30, 20, size_t(5)));
}

TEST_F(AnimationRecorderTest, WindowThatShrinksWhileRecordingIsNeverReadOutside) {
  ScreenCapture capture = make(false);
  toggle(capture);
  fill(255, 0, 0);
  capture.recordAnimation();
  // The window shrinks after the first frame while the recording keeps the first frame's size.
  resize(20, 10);
  fill(0, 255, 0);
  toggle(capture);
  auto gif = decodeGif(readBytes(kAnimation));
  ASSERT_TRUE(gif.valid) << gif.error;
  EXPECT_EQ(std::pair(gif.width, gif.height), std::pair(kWidth, kHeight));
  const size_t last = gif.images.size() - 1;
  EXPECT_EQ(colour(gif, last, 19, 9), 0x00FF00u);
  // Pixels past the shrunken window's 20 by 10 area come out black instead of being read from
  // outside it.
  EXPECT_EQ(colour(gif, last, 20, 9), 0x000000u);  // beyond the smaller window: black
  EXPECT_EQ(colour(gif, last, 19, 10), 0x000000u);
}

TEST_F(AnimationRecorderTest, RecordingStopsAtItsLimit) {
  ScreenCapture capture = make(true);
  // Room for exactly three full frames of 4 bytes a pixel, so the third add fills it.
  capture.recordedFrames.setMemoryLimitForTests(size_t(kWidth) * kHeight * 4 * 3);
  toggle(capture);
  // Ten calls are made, but takeFrame stops the recording at the third frame and later calls take
  // none.
  for (int i = 0; i < 10; ++i) capture.recordAnimation();
  EXPECT_FALSE(capture.recording);
  EXPECT_EQ(take(capture), (std::vector<std::string>{
                               "Started saving a GIF animation...", "Saving frame #1", "Saving frame #2",
                               "Saving frame #3", "The GIF animation reached its limit of 3 frames...",
                               "Stopped saving a GIF animation...", "3 frames saved...",
                               "0.003000 seconds saved...", "GIF saved at file: " + kAnimation + "..."}));
  auto gif = decodeGif(readBytes(kAnimation));
  ASSERT_TRUE(gif.valid) << gif.error;
  EXPECT_EQ(gif.images.size(), 3u);
}

TEST_F(AnimationRecorderTest, RecordingWithoutFramesWritesNoFile) {
  // The toggles' four calls never reach the interval, so the recording stops with zero frames. The
  // failure reaches the messages through captureErrors, which is left empty.
  ScreenCapture capture = make(true, 1);  // a frame every 1000 calls
  toggle(capture);
  toggle(capture);
  EXPECT_TRUE(files().empty());
  EXPECT_EQ(take(capture), (std::vector<std::string>{
                               "Started saving a GIF animation...", "Stopped saving a GIF animation...",
                               "0 frames saved...", "0.000000 seconds saved...",
                               "The image quantization failed..."}));
  EXPECT_TRUE(gui.loop().captureErrors.empty());
}

TEST_F(AnimationRecorderTest, FileThatCannotBeCreatedIsSaid) {
  // The working folder is gone: no file can be made in it.
  const std::string gone = dir.file("gone");
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  ScreenCapture capture = make(true);
  toggle(capture);
  // The verbose write failure is also printed to standard output, so it is captured here.
  testing::internal::CaptureStdout();
  toggle(capture);
  const std::string failure = "Unable to write to " + kAnimation + " (No such file or directory)...";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), failure + "\n");
  auto messages = take(capture);
  EXPECT_EQ(messages.back(), failure);
  // The stopping toggle's two calls took two frames at 1 ms each; the failure line follows the
  // duration line.
  EXPECT_EQ(messages[messages.size() - 2], "0.002000 seconds saved...");
}

// A recording is a new file too: what stands at its name (a folder, a
// planted link) stays, and the animation takes the next name.
TEST_F(AnimationRecorderTest, WhatStandsAtTheNameStaysAndTheNextNameIsTaken) {
  const std::string theirs = dir.write("theirs.txt", "theirs\n");
  // A link planted at the animation's name must be neither followed nor replaced.
  ASSERT_EQ(symlink(theirs.c_str(), kAnimation.c_str()), 0);
  ScreenCapture capture = make(true);
  toggle(capture);
  toggle(capture);
  const std::string next = "ScreenAnimation_2023-11-14_221320-2.gif";
  EXPECT_EQ(take(capture).back(), "GIF saved at file: " + next + "...");
  // The linked file still holds its seven bytes.
  EXPECT_EQ(qmtest::readBytes(theirs).size(), 7u);
  EXPECT_TRUE(qmtest::decodeGif(qmtest::readBytes(next)).valid);
}

TEST_F(AnimationRecorderTest, OutlineLiesOutsideTheCaptureArea) {
  // A capture area smaller than the window, centred at (16, 12).
  ScreenCapture capture(gui.loop(), renderer(), window(), 1000, kWidth, kHeight, 32, 24, 1000, false, clocks);
  ASSERT_EQ(std::pair(capture.captureX, capture.captureY), std::pair(16, 12));
  // Reads one pixel of the render target and drops the byte above the colour.
  auto pixel = [&](int x, int y) {
    uint32_t value = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer(), &one, SDL_PIXELFORMAT_RGB888, &value, 4);
    return value & 0xFFFFFF;
  };
  fill(0, 0, 0);
  capture.recordAnimation();
  EXPECT_EQ(pixel(15, 11), 0u);  // no outline when neither held nor recording
  press({kLeftCtrl, kI});
  capture.recordAnimation();
  // The outline's corners sit one pixel outside the area at (16, 12) of size 32 by 24: (15, 11)
  // and (16 + 32, 12 + 24).
  EXPECT_NE(pixel(15, 11), 0u);
  EXPECT_NE(pixel(48, 36), 0u);
  EXPECT_EQ(pixel(16, 12), 0u);
  release({kLeftCtrl, kI});
  fill(0, 0, 0);
  capture.recordAnimation();  // starts
  // The frame is grabbed after the outline is drawn on this same call, yet every checked pixel is
  // black, so the outline never enters a frame.
  capture.recordAnimation();  // draws the outline, then takes a frame
  toggle(capture);
  auto gif = decodeGif(readBytes(kAnimation));
  ASSERT_TRUE(gif.valid) << gif.error;
  EXPECT_EQ(std::pair(gif.width, gif.height), std::pair(32, 24));
  for (size_t i = 0; i < gif.frames.size(); ++i)
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(colour(gif, i, x, y), 0u) << x << "," << y;
}

TEST_F(AnimationRecorderTest, RightCtrlDoesNotToggle) {
  ScreenCapture capture = make(true);
  // Only the left Control key belongs to the chord, so nothing starts and no message is queued.
  press({kRightCtrl, kI});
  capture.recordAnimation();
  release({kRightCtrl, kI});
  capture.recordAnimation();
  EXPECT_FALSE(capture.recording);
  EXPECT_TRUE(take(capture).empty());
}

}  // namespace
}  // namespace qm
