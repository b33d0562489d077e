/*
 * Tests GifWriter by decoding what it writes with the test support decoder and, in one case, with
 * Python's Pillow. The checks cover the exact opening bytes and a single full-screen image. They
 * also cover the changed rectangles of later images, graphic control extensions, and code tables
 * that overflow and restart. The rest check how the coded data ends and that failures at open or
 * while writing are reported.
 */
#include "gui/gif_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <random>

#include "support/image_files.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

using qmtest::decodeGif;
using qmtest::readBytes;

// Palette entry i is the grey (i, i, i), so every index has its own colour.
std::vector<uint8_t> greyPalette() {
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) palette[size_t(3 * i)] = palette[size_t(3 * i + 1)] = palette[size_t(3 * i + 2)] = uint8_t(i);
  return palette;
}

// Writes the frames (each width x height indices) and returns the file's bytes.
std::vector<uint8_t> writeGif(const std::string& path, int width, int height,
                              const std::vector<std::vector<uint8_t>>& frames, uint16_t delay = 0,
                              const std::vector<uint8_t>& palette = greyPalette()) {
  // EXPECT lets a failed step be reported while the bytes are still read and returned for the
  // caller's checks.
  GifWriter writer;
  EXPECT_TRUE(writer.open(path, width, height, palette.data())) << writer.errorText();
  for (const auto& frame : frames) {
    std::memcpy(writer.currentFrame(), frame.data(), frame.size());
    EXPECT_TRUE(writer.addImage(delay)) << writer.errorText();
  }
  EXPECT_TRUE(writer.close()) << writer.errorText();
  return readBytes(path);
}

std::vector<uint8_t> randomIndices(size_t count, unsigned seed) {
  // A fixed seed gives each test the same pixels on every run.
  std::mt19937 generator(seed);
  std::vector<uint8_t> indices(count);
  for (auto& index : indices) index = uint8_t(generator() & 0xFF);
  return indices;
}

TEST(GifWriter, FileStartsWithHeaderPaletteAndLoopingBlock) {
  qmtest::TempDir dir;
  std::vector<uint8_t> palette(768);
  // i * 7 wraps modulo 256, so neighbouring palette bytes differ.
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7);
  auto bytes = writeGif(dir.file("a.gif"), 640, 480, {std::vector<uint8_t>(640 * 480, 3)}, 0, palette);
  ASSERT_GT(bytes.size(), 800u);
  // The width 640 and height 480 follow the signature as little-endian words, then the three
  // screen bytes the writer sends.
  const uint8_t screen[] = {'G', 'I', 'F', '8', '9', 'a', 0x80, 0x02, 0xE0, 0x01, 0xF7, 0x00, 0x00};
  const uint8_t looping[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                             'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
  std::vector<uint8_t> expected;
  for (uint8_t byte : screen) expected.push_back(byte);
  for (uint8_t byte : palette) expected.push_back(byte);
  for (uint8_t byte : looping) expected.push_back(byte);
  // 6 signature bytes, 4 size bytes, 3 screen bytes, 768 palette bytes and 19 looping bytes come
  // to 800.
  ASSERT_EQ(expected.size(), 800u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 800), expected);
  // With no delay the first image descriptor follows at once; the file ends
  // with the trailer.
  EXPECT_EQ(bytes[800], 0x2C);
  EXPECT_EQ(bytes.back(), 0x3B);
}

TEST(GifWriter, OneFrameIsOneImageOfTheWholeScreen) {
  qmtest::TempDir dir;
  auto frame = randomIndices(37 * 23, 1);
  auto gif = decodeGif(writeGif(dir.file("a.gif"), 37, 23, {frame}));
  ASSERT_TRUE(gif.valid) << gif.error;
  EXPECT_EQ(gif.signature, "GIF89a");
  EXPECT_EQ(gif.packed, 0xF7);
  EXPECT_EQ(gif.globalPalette.size(), 768u);
  EXPECT_TRUE(gif.loops);
  // A loop count of 0 is what the decoder reads from the looping block the writer sends.
  EXPECT_EQ(gif.loopCount, 0);
  EXPECT_TRUE(gif.trailer);
  ASSERT_EQ(gif.images.size(), 1u);
  const auto& image = gif.images[0];
  EXPECT_EQ(std::vector<int>({image.left, image.top, image.width, image.height}),
            std::vector<int>({0, 0, 37, 23}));
  // The writer always codes 8-bit indices, whatever palette is used.
  EXPECT_EQ(image.minimumCodeSize, 8);
  EXPECT_FALSE(image.hasControlExtension);
  EXPECT_EQ(image.indices, frame);
}

TEST(GifWriter, LaterImagesCoverOnlyWhatChanged) {
  const int width = 20, height = 10;
  auto first = randomIndices(width * height, 2);
  auto twoPixels = first;
  twoPixels[2 * width + 3] ^= 0x55;   // (3, 2)
  twoPixels[5 * width + 7] ^= 0x55;   // (7, 5)
  auto corner = twoPixels;
  corner[width * height - 1] ^= 1;    // (19, 9)
  auto leftEdge = corner;
  leftEdge[4 * width] ^= 1;           // (0, 4)
  auto inverted = leftEdge;
  for (auto& index : inverted) index ^= 0xFF;
  struct Case {
    const char* what;
    std::vector<uint8_t> frame;
    std::vector<int> rectangle;  // left, top, width, height
  } cases[] = {
      {"two pixels", twoPixels, {3, 2, 5, 4}},
      {"unchanged", twoPixels, {0, 0, 1, 1}},
      {"last pixel", corner, {19, 9, 1, 1}},
      {"first column", leftEdge, {0, 4, 1, 1}},
      {"everything", inverted, {0, 0, 20, 10}},
  };
  // The random first frame is the base, and each case is compared against the frame just before
  // it, not against the first.
  std::vector<std::vector<uint8_t>> frames = {first};
  for (const auto& c : cases) frames.push_back(c.frame);
  qmtest::TempDir dir;
  auto gif = decodeGif(writeGif(dir.file("a.gif"), width, height, frames));
  ASSERT_TRUE(gif.valid) << gif.error;
  ASSERT_EQ(gif.images.size(), frames.size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    // Image 0 is the first frame, so case i is image i + 1.
    const auto& image = gif.images[i + 1];
    EXPECT_EQ(std::vector<int>({image.left, image.top, image.width, image.height}), cases[i].rectangle);
    // gif.frames is the composed picture, so it equals the whole case frame even when only a
    // rectangle was stored.
    EXPECT_EQ(gif.frames[i + 1], cases[i].frame);
  }
  // Only the "everything" frame could tell the whole image apart from an
  // unchanged one; the unchanged 1 x 1 image repeats the pixel at (0, 0).
  EXPECT_EQ(gif.images[2].indices, std::vector<uint8_t>{twoPixels[0]});
}

TEST(GifWriter, DelayAddsAGraphicControlExtensionToEveryImage) {
  qmtest::TempDir dir;
  std::vector<uint8_t> frame(16, 9);
  auto bytes = writeGif(dir.file("a.gif"), 4, 4, {frame, frame}, 12);
  // After the 800 opening bytes come the extension, the delay 12 as a little-endian word, its
  // closing two bytes, and then the image separator.
  const uint8_t control[] = {0x21, 0xF9, 0x04, 0x04, 12, 0, 0x00, 0x00, 0x2C};
  EXPECT_TRUE(std::equal(std::begin(control), std::end(control), bytes.begin() + 800));
  auto gif = decodeGif(bytes);
  ASSERT_TRUE(gif.valid) << gif.error;
  ASSERT_EQ(gif.images.size(), 2u);
  for (const auto& image : gif.images) {
    EXPECT_TRUE(image.hasControlExtension);
    EXPECT_EQ(image.delay, 12);
    // Disposal 1 leaves each image in place, which the partial rectangles of later images depend
    // on.
    EXPECT_EQ(image.disposal, 1);
  }
}

TEST(GifWriter, RandomImageOverflowsTheCodeTableAndDecodesExactly) {
  qmtest::TempDir dir;
  // 65536 random indices compress poorly, so the 4096-code table fills and restarts many times.
  auto frame = randomIndices(256 * 256, 3);
  const std::string path = dir.file("random.gif");
  auto palette = randomIndices(768, 4);  // coloured, so it reads as a palette image
  auto bytes = writeGif(path, 256, 256, {frame}, 0, palette);
  auto gif = decodeGif(bytes);
  ASSERT_TRUE(gif.valid) << gif.error;
  ASSERT_EQ(gif.images.size(), 1u);
  const auto& image = gif.images[0];
  EXPECT_EQ(image.indices, frame);
  EXPECT_GT(image.clearCodes, 2);  // the first one, then one per full table
  // Codes reach 12 bits before each table reset.
  EXPECT_EQ(image.maximumCodeWidth, 12);
  // Every data sub-block but the last is full.
  ASSERT_GT(image.subBlockSizes.size(), 1u);
  // Only the final sub-block may be shorter than 255.
  for (size_t i = 0; i + 1 < image.subBlockSizes.size(); ++i) EXPECT_EQ(image.subBlockSizes[i], 255);

  // A decoder that owes nothing to ours agrees, pixel for pixel.
  std::ofstream(dir.file("random.raw"), std::ios::binary)
      .write(reinterpret_cast<const char*>(frame.data()), long(frame.size()));
  // Prints format, mode, size, loop value and whether the pixels equal the raw file; it needs
  // python3 with Pillow at that path.
  auto run = qmtest::runCommand(
      {"/usr/bin/python3", "-c",
       "import sys\n"
       "from PIL import Image\n"
       "im = Image.open(sys.argv[1])\n"
       "raw = open(sys.argv[2], 'rb').read()\n"
       "print(im.format, im.mode, im.size, im.info.get('loop'), bytes(im.getdata()) == raw)\n",
       path, dir.file("random.raw")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Pillow reports the loop count 0 from the looping block and mode P for the palette image.
  EXPECT_EQ(run.out, "GIF P (256, 256) 0 True\n");
}

TEST(GifWriter, CodedDataEndsCleanly) {
  struct Case {
    const char* what;
    int width;
    unsigned seed;
    int fullBlocks;  // -1: not checked
  } cases[] = {
      // Codes to exactly 27 full sub-blocks (found by search): the terminator
      // must follow at once, with no empty sub-block before it.
      {"data ends on a sub-block boundary", 5120, 7, 27},
      // The last code takes the table to 512 entries, so a decoder reads the
      // end code 10 bits wide, and here nothing follows it to pad a short one.
      {"end code after the table reaches a new width", 8666, 7, -1},
  };
  qmtest::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One row of random indices, width pixels long, coded as a single image.
    auto frame = randomIndices(size_t(c.width), c.seed);
    auto gif = decodeGif(writeGif(dir.file("a.gif"), c.width, 1, {frame}));
    ASSERT_TRUE(gif.valid) << gif.error;
    const auto& image = gif.images[0];
    // The second case is checked only by this exact decode.
    EXPECT_EQ(image.indices, frame);
    if (c.fullBlocks < 0) continue;
    // No padding bits: the last code ended on a byte boundary.
    EXPECT_EQ(image.dataBits, image.dataBytes * 8);
    // Exactly the full sub-blocks, with no empty one before the terminator.
    EXPECT_EQ(image.subBlockSizes, std::vector<int>(size_t(c.fullBlocks), 255));
  }
}

TEST(GifWriter, FailuresAreReported) {
  qmtest::TempDir dir;
  auto palette = greyPalette();
  struct Case {
    const char* what;
    std::string path;
    int width, height;
  } refusedAtOpen[] = {
      {"missing folder", dir.file("no/such/a.gif"), 4, 4},
      {"a folder", dir.path(), 4, 4},
      {"no width", dir.file("a.gif"), 0, 4},
      {"too high", dir.file("a.gif"), 4, 65536},
  };
  // Each refused open leaves the writer failed, so addImage and close must report false as well
  // and write nothing.
  for (const auto& c : refusedAtOpen) {
    SCOPED_TRACE(c.what);
    GifWriter writer;
    EXPECT_FALSE(writer.open(c.path, c.width, c.height, palette.data()));
    EXPECT_FALSE(writer.errorText().empty());
    EXPECT_FALSE(writer.addImage(0));
    EXPECT_FALSE(writer.close());
  }
  struct stat st {};
  // Every write to /dev/full fails with ENOSPC, so this part runs only where that device exists.
  if (stat("/dev/full", &st) == 0) {
    GifWriter writer;
    bool ok = writer.open("/dev/full", 64, 64, palette.data());
    if (ok) ok = writer.addImage(0);
    // close runs even after an earlier failure; the failure may show at open, addImage or close,
    // and any one is enough.
    ok = writer.close() && ok;
    EXPECT_FALSE(ok);
    EXPECT_FALSE(writer.errorText().empty());
  }
}

}  // namespace
}  // namespace qm
