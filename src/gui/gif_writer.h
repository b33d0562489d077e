// GifWriter: the program's own GIF89a encoder, writing one looping animation
// with a global colour table of 256 entries.
//
// Use: open (creates the file, writes the header, palette and looping block),
// then for each image fill currentFrame() with width x height palette indices
// and call addImage; finally close (trailer). Every image after the first
// covers only the rectangle that changed since the image before it; an
// unchanged image is written as 1 x 1 at (0, 0). Pixel data is LZW-coded with
// 8-bit indices and sent in data sub-blocks of 255 bytes.
//
// Every write is checked; once one fails the writer writes nothing more, and
// addImage and close report false with errorText saying why. The writer owns
// its file and its two frame buffers. One thread at a time.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class GifWriter {
 public:
  GifWriter() = default;
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  /// Creates (or truncates) the file with `mode` less the umask (a mode
  /// other than 0666 is given also to a file that stood there) and writes the
  /// header, `palette` (768 bytes: 256 x red, green, blue) and the looping
  /// block. REQUIRES: 1 <= width, height <= 65535. False, with errorText, when
  /// the sizes are out of range or the file cannot be created or written.
  bool open(const std::string& path, int width, int height, const uint8_t* palette, mode_t mode = 0666);
  /// As open, but the file is made in memory (bytes()), for a caller that
  /// writes it where it chooses.
  bool openInMemory(int width, int height, const uint8_t* palette);
  /// The whole file made in memory, once close() answered true.
  const std::vector<uint8_t>& bytes() const { return memory_; }

  /// The width x height indices of the next image, row by row; zero before the
  /// first image, afterwards whatever the image two back held.
  uint8_t* currentFrame() { return currentFrame_; }

  /// Writes the image now in currentFrame(): a graphic control extension when
  /// `delay` (hundredths of a second) is not 0, then the changed rectangle.
  bool addImage(uint16_t delay);

  /// Writes the trailer and closes the file. True when every byte reached it.
  bool close();

  const std::string& errorText() const { return errorText_; }
  int frameCount() const { return frameCount_; }

 private:
  struct Rectangle {
    int left, top, width, height;
  };
  Rectangle changedRectangle() const;
  void encodePixels(const Rectangle& area);
  void emitCode(uint32_t code, int width);
  void endPixelData();
  void put(const uint8_t* bytes, size_t count);
  void putByte(uint8_t byte) { put(&byte, 1); }
  void putWord(uint16_t word);
  void flush();
  void fail(const std::string& what);

  uint16_t width_ = 0, height_ = 0;
  int depth_ = 8;
  int fileDescriptor_ = -1;
  int bitOffset_ = 0;  // bit position within the sub-block being filled, 0..2039
  int frameCount_ = 0;
  uint8_t* currentFrame_ = nullptr;
  uint8_t* previousFrame_ = nullptr;
  uint32_t bitBuffer_ = 0;
  uint8_t block_[255] = {};

  std::vector<uint8_t> frames_;  // both frame buffers
  std::vector<uint8_t> output_;  // bytes not yet written to the file
  // The LZW table as a trie: code -> (parent code, last index), and each
  // node's child codes by index. A child entry counts only when that code is
  // in use and names the node as its parent, so a fresh table costs nothing.
  std::vector<uint16_t> children_;
  std::vector<uint16_t> parent_;
  std::vector<uint8_t> lastIndex_;
  std::string path_;
  std::string errorText_;
  bool failed_ = false;
  /// The file is made in memory_ rather than written to a descriptor.
  bool inMemory_ = false;
  std::vector<uint8_t> memory_;
};

}  // namespace qm
