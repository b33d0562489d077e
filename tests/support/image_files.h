// Readers for the image files the captures write, so tests check what a viewer
// would see: the PNG's own chunks and pixels (through libpng), and every block
// of a GIF decoded by a small independent decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

std::vector<uint8_t> readBytes(const std::string& path);

struct PngFile {
  bool valid = false;
  std::string error;
  uint32_t width = 0, height = 0;
  int bitDepth = 0;
  int colorType = -1;      // as in IHDR: 2 RGB, 3 palette, 6 RGBA
  int paletteEntries = 0;  // PLTE length / 3
  int transparencyEntries = -1;  // tRNS length; -1 without a tRNS chunk
  std::vector<uint8_t> palette;  // PLTE bytes
  std::vector<uint8_t> rgba;     // every pixel as red, green, blue, alpha
  /// The pixel at (x, y) as 0xRRGGBBAA.
  uint32_t pixel(uint32_t x, uint32_t y) const;
};

PngFile decodePng(const std::vector<uint8_t>& bytes);

struct GifImage {
  bool hasControlExtension = false;
  int delay = 0;
  int disposal = 0;
  int left = 0, top = 0, width = 0, height = 0;
  int minimumCodeSize = 0;
  std::vector<int> subBlockSizes;  // data sub-blocks, not counting the terminator
  std::vector<uint8_t> indices;    // width x height decoded indices
  int clearCodes = 0;              // clear codes met while decoding
  int maximumCodeWidth = 0;
  size_t dataBits = 0;  // bits up to and including the end code
  size_t dataBytes = 0;
};

struct GifFile {
  bool valid = false;
  std::string error;
  std::string signature;
  int width = 0, height = 0;
  int packed = 0;
  int background = 0, aspect = 0;
  std::vector<uint8_t> globalPalette;  // 3 bytes per entry
  bool loops = false;
  int loopCount = -1;
  std::vector<GifImage> images;
  bool trailer = false;
  /// Frame i composed onto the canvas of frame i - 1 (all zero at first), as
  /// palette indices of the whole logical screen.
  std::vector<std::vector<uint8_t>> frames;
};

GifFile decodeGif(const std::vector<uint8_t>& bytes);

}  // namespace qmtest
