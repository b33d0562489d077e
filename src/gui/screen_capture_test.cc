/*
 * Tests ScreenCapture through the CaptureTest fixture. Each test presses and releases scancodes,
 * runs the per-frame still calls, and checks the files in the working folder, the messages
 * flushed, standard output and the loop's captureErrors. The fixture's fixed clocks make every
 * expected file name carry kStamp. The tests cover the constructor's derived values, when a chord
 * writes, pixel fidelity and file format per kind, name collisions, failed grabs and writes,
 * silent versus verbose routing, and a resized window.
 */
#include "gui/screen_capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "gui/capture_state.h"
#include "gui/window_loop.h"
#include "support/capture_fixture.h"
#include "support/image_files.h"
#include "util/files.h"
#include "util/new_file.h"

namespace qm {
namespace {

using qmtest::decodeGif;
using qmtest::decodePng;
using qmtest::readBytes;

// The file names below assume the fixture's clocks produce this stamp.
const std::string kStamp = "2023-11-14_221320";

class ScreenCaptureTest : public qmtest::CaptureTest {
 protected:
  ScreenCapture make(bool verbose) {
    // The capture size matches the window, and 1000 calls with 1000 fps give a frameInterval of 1.
    return ScreenCapture(gui.loop(), renderer(), window(), 1000, kWidth, kHeight, kWidth, kHeight, 1000, verbose,
                         clocks);
  }
  // What a screen does each frame for the stills.
  static void frame(ScreenCapture& capture) {
    // Passes each still kind its hot key's letter as a screen would. Each kind keeps its own
    // chordHeld state, so the map's order does not matter.
    for (const auto& [kind, scancode] : capture.hotKeys)
      if (kind != ScreenCapture::kAnimatedGif) capture.exportScreenshot(kind, scancode);
  }
  static std::vector<std::string> take(ScreenCapture& capture) {
    std::vector<std::string> messages;
    capture.flushMessages(messages);
    return messages;
  }
};

struct StillKind {
  int32_t kind;
  int scancode;
  std::string name;
  std::string file;
};
// SDL scancodes of P, U, Y and O (A is 4), used to press the keys the hot-key letters stand for.
const StillKind kStills[] = {
    {ScreenCapture::kPng, 19, "PNG", "ScreenShot_" + kStamp + ".png"},
    {ScreenCapture::kPng256, 24, "PNG256", "ScreenShot_i256_" + kStamp + ".png"},
    {ScreenCapture::kGif, 28, "GIF", "ScreenShot_" + kStamp + ".gif"},
    {ScreenCapture::kBmp, 18, "BMP", "ScreenShot_" + kStamp + ".bmp"},
};

// The colour of pixel (x, y) of a written still, as 0xRRGGBB.
uint32_t stillPixel(const StillKind& still, int x, int y) {
  // Decodes the file by kind: a GIF pixel is looked up through its global palette, and a BMP pixel
  // is read from the loaded surface by pitch and bytes per pixel. The PNG helper's pixel value is
  // shifted right by 8 to fit the 0xRRGGBB comparison. 0xDEAD follows a failed expectation so that
  // the pixel check also fails.
  auto bytes = readBytes(still.file);
  if (still.kind == ScreenCapture::kGif) {
    auto gif = decodeGif(bytes);
    EXPECT_TRUE(gif.valid) << gif.error;
    if (!gif.valid) return 0xDEAD;
    const uint8_t* c = &gif.globalPalette[3 * gif.frames[0][size_t(y * gif.width + x)]];
    return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  }
  if (still.kind == ScreenCapture::kBmp) {
    SDL_Surface* bmp = SDL_LoadBMP(still.file.c_str());
    EXPECT_NE(bmp, nullptr) << SDL_GetError();
    if (!bmp) return 0xDEAD;
    Uint32 value = 0;
    std::memcpy(&value, static_cast<uint8_t*>(bmp->pixels) + y * bmp->pitch + x * bmp->format->BytesPerPixel,
                bmp->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(value, bmp->format, &r, &g, &b);
    SDL_FreeSurface(bmp);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  }
  auto png = decodePng(bytes);
  EXPECT_TRUE(png.valid) << png.error;
  return png.valid ? png.pixel(uint32_t(x), uint32_t(y)) >> 8 : 0xDEAD;
}

TEST_F(ScreenCaptureTest, ConstructorFillsTheTablesAndDerivedValues) {
  ScreenCapture capture = make(false);
  EXPECT_EQ(capture.kindNames, (std::unordered_map<int32_t, std::string>{
                                   {0, "PNG"}, {1, "PNG256"}, {2, "GIF"}, {3, "AGIF"}, {4, "BMP"}}));
  EXPECT_EQ(capture.hotKeys, (std::unordered_map<int32_t, int32_t>{{0, 'p'}, {1, 'u'}, {2, 'y'}, {3, 'i'}, {4, 'o'}}));
  EXPECT_EQ(capture.modifierScancode, 224);
  for (const auto& [kind, held] : capture.chordHeld) EXPECT_FALSE(held) << kind;
  EXPECT_EQ(capture.chordHeld.size(), 5u);

  struct Case {
    int32_t callsPerSecond, screenWidth, screenHeight, captureWidth, captureHeight, framesPerSecond;
    int32_t captureX, captureY;
    float msPerFrame, gifDelay;
    int32_t frameInterval;
  } cases[] = {
      {1000, 640, 480, 640, 480, 1000, 0, 0, 1, 0.1f, 1},    // as the screens make it
      {1000, 800, 600, 640, 480, 30, 80, 60, 33, 3.3f, 33},  // centred, 1000 div 30
      {1000, 640, 480, 641, 483, 1000, -1, -2, 1, 0.1f, 1},  // floor of a negative half
      {60, 640, 480, 640, 480, 0, 0, 0, 1000, 100, 60},      // no rate: one frame a second
      {10, 640, 480, 640, 480, 1000, 0, 0, 1, 0.1f, 1},      // more frames than calls
  };
  for (const auto& c : cases) {
    ScreenCapture s(gui.loop(), nullptr, nullptr, c.callsPerSecond, c.screenWidth, c.screenHeight, c.captureWidth,
                    c.captureHeight, c.framesPerSecond, false, clocks);
    SCOPED_TRACE(c.framesPerSecond);
    EXPECT_EQ(s.captureX, c.captureX);
    EXPECT_EQ(s.captureY, c.captureY);
    EXPECT_FLOAT_EQ(s.msPerFrame, c.msPerFrame);
    EXPECT_FLOAT_EQ(s.gifDelay, c.gifDelay);
    EXPECT_EQ(s.frameInterval, c.frameInterval);
    EXPECT_EQ(s.frameCounter, 0);
    EXPECT_EQ(s.recordedFrameCount, 0);
    EXPECT_FALSE(s.recording);
  }
}

TEST_F(ScreenCaptureTest, HeldChordWritesOneFileAtItsRelease) {
  fill(255, 0, 0);
  for (const StillKind& still : kStills) {
    SCOPED_TRACE(still.name);
    ScreenCapture capture = make(true);
    press({kLeftCtrl, still.scancode});
    // Five frames with the chord held write nothing and queue the "Exporting" line once.
    for (int i = 0; i < 5; ++i) frame(capture);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(take(capture), std::vector<std::string>{"Exporting a " + still.name + " screenshot image..."});
    // Only the letter is released, so left Ctrl stays down: breaking the chord is enough to write.
    release({still.scancode});
    frame(capture);
    EXPECT_EQ(files(), std::vector<std::string>{still.file});
    std::vector<std::string> expected;
    if (still.kind == ScreenCapture::kPng256) expected.push_back("File " + still.file + " written...");
    expected.push_back(still.name + " Screenshot saved to: \"" + still.file + "\"...");
    EXPECT_EQ(take(capture), expected);
    EXPECT_EQ(stillPixel(still, 0, 0), 0xFF0000u);
    EXPECT_EQ(stillPixel(still, kWidth - 1, kHeight - 1), 0xFF0000u);
    // Nothing more while the modifier alone stays down.
    frame(capture);
    EXPECT_EQ(files().size(), 1u);
    release({kLeftCtrl});
    // Removed so that the next kind's files() check sees only its own file.
    std::filesystem::remove(still.file);
  }
}

TEST_F(ScreenCaptureTest, StillsKeepThePixelsAndTheirKinds) {
  fill(10, 200, 30);
  fillRect(5, 7, 3, 2, 250, 250, 0);
  ScreenCapture capture = make(false);
  // Releasing left Ctrl breaks all four chords in one frame, so each kind writes its one file
  // then.
  press({kLeftCtrl, 19, 24, 28, 18});  // all four chords together: one file each
  frame(capture);
  release({kLeftCtrl});
  frame(capture);
  std::vector<std::string> expected;
  for (const StillKind& still : kStills) expected.push_back(still.file);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files(), expected);
  for (const StillKind& still : kStills) {
    SCOPED_TRACE(still.name);
    // 10, 200, 30 is 0x0AC81E. Pixel (6, 8) lies in the 3x2 rectangle at (5, 7), and 250, 250, 0
    // is 0xFAFA00.
    EXPECT_EQ(stillPixel(still, 0, 0), 0x0AC81Eu);
    EXPECT_EQ(stillPixel(still, 6, 8), 0xFAFA00u);
  }
  // The window's 32-bit format has no alpha mask: a 24-bit PNG.
  EXPECT_EQ(decodePng(readBytes(kStills[0].file)).colorType, 2);
  auto png256 = decodePng(readBytes(kStills[1].file));
  EXPECT_EQ(png256.colorType, 3);
  EXPECT_EQ(png256.bitDepth, 8);
  EXPECT_GE(png256.paletteEntries, 2);
  EXPECT_LE(png256.paletteEntries, 256);
  EXPECT_EQ(png256.transparencyEntries, -1);
  auto gif = decodeGif(readBytes(kStills[2].file));
  ASSERT_TRUE(gif.valid) << gif.error;
  ASSERT_EQ(gif.images.size(), 1u);
  EXPECT_EQ(std::vector<int>({gif.width, gif.height, gif.images[0].width, gif.images[0].height}),
            std::vector<int>({kWidth, kHeight, kWidth, kHeight}));
}

// A capture never replaces a file: the second still of a second takes the
// next name.
TEST_F(ScreenCaptureTest, SecondStillInTheSameSecondTakesTheNextName) {
  ScreenCapture capture = make(true);
  for (uint8_t red : {uint8_t(10), uint8_t(200)}) {
    fill(red, 0, 0);
    press({kLeftCtrl, 19});
    frame(capture);
    release({kLeftCtrl, 19});
    frame(capture);
  }
  const std::string second = "ScreenShot_" + kStamp + "-2.png";
  // "-2.png" sorts before ".png" because '-' comes before '.'. The first file keeps red 10 (0x0A)
  // and the second has red 200 (0xC8).
  EXPECT_EQ(files(), (std::vector<std::string>{second, kStills[0].file}));
  EXPECT_EQ(stillPixel(kStills[0], 0, 0), 0x0A0000u);
  EXPECT_EQ(stillPixel(StillKind{ScreenCapture::kPng, 19, "PNG", second}, 0, 0), 0xC80000u);
  EXPECT_EQ(take(capture).back(), "PNG Screenshot saved to: \"" + second + "\"...");
}

TEST_F(ScreenCaptureTest, ManyColoursMakeAPaletteOfAtMost256) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Channels derived from x, y and x*y give far more than 256 colours, so the quantizer must
      // reduce them, keeping more than 64.
      SDL_SetRenderDrawColor(renderer(), uint8_t(x * 4), uint8_t(y * 5), uint8_t(x * y), 255);
      SDL_RenderDrawPoint(renderer(), x, y);
    }
  ScreenCapture capture = make(false);
  press({kLeftCtrl, 24});
  frame(capture);
  release({24});
  frame(capture);
  auto png = decodePng(readBytes(kStills[1].file));
  ASSERT_TRUE(png.valid) << png.error;
  EXPECT_EQ(png.colorType, 3);
  EXPECT_GT(png.paletteEntries, 64);
  EXPECT_LE(png.paletteEntries, 256);
}

TEST_F(ScreenCaptureTest, OnlyTheLeftCtrlChordCounts) {
  ScreenCapture capture = make(true);
  struct Step {
    std::vector<int> down;
    size_t files;
  } steps[] = {
      {{kRightCtrl, 19}, 0},  // right Ctrl + P
      {{}, 0},                // released: nothing
      {{19}, 0},              // P alone
      {{19, kLeftCtrl}, 0},   // then left Ctrl: the chord
      {{kLeftCtrl}, 1},       // P let go: written
  };
  for (const auto& step : steps) {
    gui.releaseAll();
    for (int s : step.down) gui.setKey(s, true);
    frame(capture);
    EXPECT_EQ(files().size(), step.files);
  }
  auto messages = take(capture);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Exporting a PNG screenshot image...");
}

TEST_F(ScreenCaptureTest, NoKeyboardStateMeansNoChord) {
  // With no keyboard state isChordDown is always false, so no frame marks or writes anything.
  gui.input()->keyboardState = nullptr;  // no key event yet
  ScreenCapture capture = make(true);
  frame(capture);
  frame(capture);
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(take(capture).empty());
}

TEST_F(ScreenCaptureTest, FailedWriteIsSaidInsteadOfSaved) {
  fill(0, 0, 255);
  // The working folder is gone: no file can be made in it.
  const std::string gone = dir.file("gone");
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  for (const StillKind& still : kStills) {
    SCOPED_TRACE(still.name);
    ScreenCapture capture = make(true);
    press({kLeftCtrl, still.scancode});
    frame(capture);
    release({kLeftCtrl, still.scancode});
    testing::internal::CaptureStdout();
    frame(capture);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string failure = "Unable to write to " + still.file + " (No such file or directory)...";
    EXPECT_EQ(take(capture), (std::vector<std::string>{"Exporting a " + still.name + " screenshot image...", failure}));
    EXPECT_EQ(out, failure + "\n");
    // When verbose, the failure line goes to stdout and to pendingMessages, and is moved out of
    // captureErrors by exportScreenshot.
    EXPECT_TRUE(gui.loop().captureErrors.empty());
    // Silent objects say nothing at all.
    ScreenCapture silent = make(false);
    press({kLeftCtrl, still.scancode});
    frame(silent);
    release({kLeftCtrl, still.scancode});
    testing::internal::CaptureStdout();
    frame(silent);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(take(silent).empty());
    EXPECT_TRUE(gui.loop().captureErrors.empty());
  }
}

// What stands at a capture's name, planted there or not, is never written,
// followed or opened: the capture takes the next free name. A FIFO holds
// nothing up.
TEST_F(ScreenCaptureTest, WhatStandsAtTheNameIsLeftAloneAndTheNextNameTaken) {
  fill(0, 0, 255);
  const std::string target = dir.write("notes.txt", "mine\n");
  for (const StillKind& still : kStills) {
    SCOPED_TRACE(still.name);
    const std::string next = qm::numberedName(still.file, 2);
    const struct {
      const char* what;
      std::function<void()> plant;
    } plants[] = {
        {"a link to another file", [&] { ASSERT_EQ(symlink(target.c_str(), still.file.c_str()), 0); }},
        {"a dangling link", [&] { ASSERT_EQ(symlink("nowhere", still.file.c_str()), 0); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(still.file.c_str(), 0666), 0); }},
        {"a folder", [&] { ASSERT_EQ(mkdir(still.file.c_str(), 0755), 0); }},
    };
    for (const auto& plant : plants) {
      SCOPED_TRACE(plant.what);
      plant.plant();
      ScreenCapture capture = make(true);
      press({kLeftCtrl, still.scancode});
      frame(capture);
      release({kLeftCtrl, still.scancode});
      frame(capture);
      EXPECT_EQ(take(capture).back(), still.name + " Screenshot saved to: \"" + next + "\"...");
      EXPECT_EQ(stillPixel(StillKind{still.kind, still.scancode, still.name, next}, 1, 1), 0x0000FFu);
      EXPECT_EQ(qm::readFileToString(target), "mine\n");
      std::filesystem::remove_all(still.file);
      std::filesystem::remove(next);
    }
  }
}

TEST_F(ScreenCaptureTest, ReadOnlyFolderIsAFailedWrite) {
  // Root may write into the folder anyway. The mode is put back below so the fixture can clean up.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  chmod(dir.path().c_str(), 0555);
  ScreenCapture capture = make(true);
  press({kLeftCtrl, 19});
  frame(capture);
  release({19});
  testing::internal::CaptureStdout();
  frame(capture);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to write to " + kStills[0].file + " (Permission denied)...\n");
  chmod(dir.path().c_str(), 0755);
  EXPECT_TRUE(files().empty());
}

TEST_F(ScreenCaptureTest, LinesOfASilentCaptureReachTheNextVerboseExport) {
  // A line from an earlier step, left for the next export to pick up.
  gui.loop().captureErrors.push_back("Failed trying to put the screenshot to array...");
  ScreenCapture silent = make(false);
  press({kLeftCtrl, 18});
  frame(silent);
  release({18});
  frame(silent);
  EXPECT_EQ(gui.loop().captureErrors.size(), 1u);  // a silent object leaves them
  EXPECT_TRUE(take(silent).empty());

  ScreenCapture verbose = make(true);
  // Left Ctrl is still down from the silent test; only the letter was released there.
  frame(verbose);  // left Ctrl still down, nothing else
  press({19});
  frame(verbose);
  release({19});
  frame(verbose);
  // The old line lands between "Exporting" and "saved", the order in which exportScreenshot moves
  // captureErrors.
  EXPECT_EQ(take(verbose), (std::vector<std::string>{"Exporting a PNG screenshot image...",
                                                     "Failed trying to put the screenshot to array...",
                                                     "PNG Screenshot saved to: \"" + kStills[0].file + "\"..."}));
  EXPECT_TRUE(gui.loop().captureErrors.empty());
}

TEST_F(ScreenCaptureTest, FailedGrabWritesNothingAndTheNextChordTriesAgain) {
  // A null renderer makes the grab fail, which getScreenShotToSurface reports on stdout since the
  // object is verbose.
  ScreenCapture capture(gui.loop(), nullptr, window(), 1000, kWidth, kHeight, kWidth, kHeight, 1000, true, clocks);
  press({kLeftCtrl, 19});
  frame(capture);
  release({19});
  testing::internal::CaptureStdout();
  frame(capture);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Error on getScreenShotToSurface: ", 0), 0u) << out;
  EXPECT_TRUE(files().empty());
  EXPECT_EQ(take(capture), std::vector<std::string>{"Exporting a PNG screenshot image..."});
  EXPECT_FALSE(capture.chordHeld[0]);
  // chordHeld was cleared after the failure, so a new chord with a working renderer writes.
  capture.renderer = renderer();
  press({19});
  frame(capture);
  release({19});
  frame(capture);
  EXPECT_EQ(files(), std::vector<std::string>{kStills[0].file});
}

TEST_F(ScreenCaptureTest, StillsFollowTheWindowAfterItsSizeChanged) {
  // The object still holds the sizes of the window before resize(). Each still must follow its
  // grab's size, which comes from SDL_GetRendererOutputSize.
  ScreenCapture capture = make(true);  // sizes of the window as it was
  for (auto size : {std::pair{30, 20}, std::pair{90, 70}}) {
    SCOPED_TRACE(size.first);
    resize(size.first, size.second);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer(), &width, &height);
    fill(0, 255, 0);
    press({kLeftCtrl, 19, 24, 28});
    frame(capture);
    release({kLeftCtrl, 19, 24, 28});
    frame(capture);
    // Checks only the first three kinds, which were the ones pressed: PNG, PNG256 and GIF.
    for (int i = 0; i < 3; ++i) {
      const auto bytes = readBytes(kStills[i].file);
      if (i < 2) {
        auto png = decodePng(bytes);
        EXPECT_EQ(std::pair(int(png.width), int(png.height)), std::pair(width, height));
      } else {
        auto gif = decodeGif(bytes);
        EXPECT_EQ(std::pair(gif.width, gif.height), std::pair(width, height));
      }
      EXPECT_EQ(stillPixel(kStills[i], width - 1, height - 1), 0x00FF00u);
      std::filesystem::remove(kStills[i].file);
    }
  }
}

TEST(ScreenCapture, FlushAppendsInOrderAndEmpties) {
  WindowLoop loop;
  // Neither a renderer nor a window is needed: flushMessages touches only pendingMessages.
  ScreenCapture capture(loop, nullptr, nullptr, 1000, 640, 480, 640, 480, 1000, true, systemClocks());
  capture.pendingMessages = {"b", "c"};
  std::vector<std::string> messages = {"a"};
  capture.flushMessages(messages);
  EXPECT_EQ(messages, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(capture.pendingMessages.empty());
  capture.flushMessages(messages);
  EXPECT_EQ(messages.size(), 3u);
}

}  // namespace
}  // namespace qm
